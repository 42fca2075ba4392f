/*
 * Reduces a session's facts to one result. A stop outranks everything else, and stored files
 * decide between partly served and failed.
 */
#include "run/SessionJudgement.h"

namespace vz {

SessionResult judgeSession(const SessionVerdictFacts& f) {
  if (f.stopped) return SessionResult::Stopped;
  const bool trouble = f.failed || f.failedFiles > 0;
  if (!trouble) return SessionResult::Served;
  return f.stored > 0 ? SessionResult::PartlyServed : SessionResult::Failed;
}

}  // namespace vz
