/*
 * Checks judgeSession against a table: a stop gives Stopped whatever else happened; otherwise no
 * failure and no failed files give Served even when nothing was stored, and a failure or failed
 * file gives PartlyServed if at least one file was stored and Failed if none was.
 */
#include <gtest/gtest.h>

#include "run/SessionJudgement.h"

namespace vz::test {
namespace {

TEST(SessionJudgement, TheResultFollowsStopFailureAndFiles) {
  using R = SessionResult;
  struct Case {
    SessionVerdictFacts facts;
    R expected;
  };
  const Case cases[] = {
      {{.stopped = false, .failed = false, .stored = 3, .failedFiles = 0}, R::Served},
      {{.stopped = false, .failed = false, .stored = 0, .failedFiles = 0}, R::Served},  // nothing to fetch
      {{.stopped = true, .failed = false, .stored = 3, .failedFiles = 0}, R::Stopped},
      {{.stopped = true, .failed = true, .stored = 1, .failedFiles = 2}, R::Stopped},
      {{.stopped = false, .failed = true, .stored = 0, .failedFiles = 0}, R::Failed},
      {{.stopped = false, .failed = false, .stored = 0, .failedFiles = 2}, R::Failed},
      {{.stopped = false, .failed = false, .stored = 2, .failedFiles = 1}, R::PartlyServed},
      {{.stopped = false, .failed = true, .stored = 2, .failedFiles = 0}, R::PartlyServed},
  };
  // Each failing case prints all four facts so its row can be found.
  for (const Case& c : cases)
    EXPECT_EQ(judgeSession(c.facts), c.expected)
        << "stopped " << c.facts.stopped << " failed " << c.facts.failed << " stored " << c.facts.stored
        << " failed files " << c.facts.failedFiles;
}

}  // namespace
}  // namespace vz::test
