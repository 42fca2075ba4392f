// What a retention of some days removes after a run, and what it must keep.
#include "history/Retention.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history/HistoryDb.h"
#include "history/HistoryIncidents.h"
#include "history/HistoryQueries.h"
#include "history/Sqlite.h"
#include "platform/DateTime.h"
#include "support/TempDir.h"

namespace vz::test {
namespace {

// Milliseconds in one day, 86,400,000; a day number times this is the epoch milliseconds of that
// day's midnight, which is how every session time below is built.
constexpr int64_t kDayMs = 24LL * 3600 * 1000;
constexpr int64_t kToday = 20000;  // a day number

// pruneSessionLogs is expected to delete a file only when its whole name is SL, twelve digits read
// as a valid yymmddhhmmss, and .LOG, and that date falls before the given day; it returns how many
// it deleted. With the cut-off at 1 Dec 2026, just SL261130235959 and SL250101000000 go, giving 2.
TEST(Retention, RemovesOnlySessionLogsFromBeforeTheFirstKeptDay) {
  struct Case {
    const char* name;
    bool kept;
  };
  const Case cases[] = {
      {"SL261130235959.LOG", false},                                // the day before
      {"SL250101000000.LOG", false}, {"SL261201000000.LOG", true},  // the first kept day
      {"SL261214021500.LOG", true},  {"SL261330000000.LOG", true},  // no date: not a session log
      {"SL2611300000.LOG", true},    {"SL26113000000x.LOG", true},
      {"SL261130000000.TXT", true},  {"kept-SL261130000000.LOG", true},
  };
  TempDir dir;
  for (const Case& c : cases) dir.write(c.name, "x");
  DateTime first;
  first.year = 2026;
  first.month = 12;
  first.day = 1;
  EXPECT_EQ(pruneSessionLogs(dir.path(), first.dayNumber()), 2);
  for (const Case& c : cases) EXPECT_EQ(dir.exists(c.name), c.kept) << c.name;
  // A folder that does not exist must throw rather than count as zero deletions.
  EXPECT_THROW(pruneSessionLogs(dir.file("missing"), first.dayNumber()), std::exception);
}

// Builds a session that starts at midnight of `day` and lasts one minute; with a data day it
// carries one stored file covering that day. Only a failed session is left without a clock offset.
SessionRecord session(const std::string& code, int64_t day, SessionResult result,
                      std::optional<int64_t> dataDay) {
  SessionRecord s;
  s.code = code;
  s.name = code;
  s.startMs = day * kDayMs;
  s.endMs = s.startMs + 60000;
  s.linkKind = "tcp";
  s.result = result;
  if (result != SessionResult::Failed) s.clockOffsetSeconds = 0;  // the logger answered
  if (dataDay) {
    StoredFileRecord f;
    f.storedName = f.listedName = "DF" + std::to_string(*dataDay);
    f.day = dataDay;
    s.files.push_back(f);
    s.filesListed = s.filesStored = 1;
  }
  return s;
}

// Reads the first column of the query's first row; -1 when no row comes back, so a missing result
// cannot pass for a count.
int64_t count(HistoryDb& db, const std::string& sql) {
  SqliteStatement q(db.database(), sql);
  return q.step() ? q.integer(0) : -1;
}

// The cut-off is kToday − 30. For A, the sessions at −120 and −95 are older and hold nothing that
// a kept one lacks, so they go; −100 keeps the newest data day (−101), −90 the newest contact, −80
// the newest session. B loses −100. That is 3 sessions, matching the return value, and the 5
// stored files drop to 2.
TEST(Retention, OldSessionsGoButEachLocationKeepsItsContactDataDayAndLastResult) {
  TempDir dir;
  std::string setAside;
  auto db = HistoryDb::openForWriting(dir.file("history.sqlite"), "20261214-021500", setAside);
  db->record(session("A", kToday - 120, SessionResult::Served, kToday - 121));  // goes
  db->record(session("A", kToday - 100, SessionResult::Served, kToday - 101));  // newest data day
  db->record(session("A", kToday - 95, SessionResult::Served, kToday - 130));   // goes
  db->record(session("A", kToday - 90, SessionResult::Served, std::nullopt));   // newest contact
  db->record(session("A", kToday - 80, SessionResult::Failed, std::nullopt));   // newest session
  db->record(session("B", kToday - 100, SessionResult::Served, kToday - 100));  // goes
  db->record(session("B", kToday - 1, SessionResult::Served, kToday - 1));
  HistoryIncidents incidents(*db);
  incidents.open("A", kToday - 101, (kToday - 60) * kDayMs);  // still open: stays
  incidents.open("B", kToday - 100, (kToday - 60) * kDayMs);
  incidents.close(incidents.current("B")->id, (kToday - 50) * kDayMs);  // closed long ago: goes

  const std::vector<OverviewLocation> list = {{"A", "A", std::nullopt}, {"B", "B", std::nullopt}};
  const int64_t nowMs = kToday * kDayMs + 3600000;
  // Overview rows taken before and after pruning must agree field by field, which shows nothing
  // the overview reads was removed.
  const auto before = overviewRows(db.get(), list, 2, kToday, nowMs);
  EXPECT_EQ(pruneHistory(*db, (kToday - 30) * kDayMs), 3);
  const auto after = overviewRows(db.get(), list, 2, kToday, nowMs);

  EXPECT_EQ(count(*db, "SELECT count(*) FROM sessions WHERE code = 'A'"), 3);
  EXPECT_EQ(count(*db, "SELECT count(*) FROM sessions WHERE code = 'B'"), 1);
  EXPECT_EQ(count(*db, "SELECT count(*) FROM stored_files"), 2);  // went with their sessions
  EXPECT_EQ(count(*db, "SELECT count(*) FROM incidents"), 1);
  ASSERT_EQ(before.size(), after.size());
  for (size_t k = 0; k < before.size(); ++k) {
    EXPECT_EQ(after[k].lastContactMs, before[k].lastContactMs) << k;
    EXPECT_EQ(after[k].lastDataDay, before[k].lastDataDay) << k;
    EXPECT_EQ(after[k].lastResult, before[k].lastResult) << k;
    EXPECT_EQ(after[k].stale, before[k].stale) << k;
  }
  // Nothing older than the cut-off is left to take.
  EXPECT_EQ(pruneHistory(*db, (kToday - 30) * kDayMs), 0);
}

}  // namespace
}  // namespace vz::test
