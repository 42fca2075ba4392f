// Recording a location's session from the run model: the history never costs the run more
// than a line in the error log.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/App.h"
#include "history/DataFileDays.h"
#include "history/HistoryDb.h"
#include "history/HistoryQueries.h"
#include "history/SessionRecording.h"
#include "history/Sqlite.h"
#include "platform/DateTime.h"
#include "support/AppFixture.h"
#include "support/FakeHost.h"
#include "support/NullLink.h"
#include "support/TempDir.h"

namespace vz::test {
namespace {

// Day number of a calendar date; the remaining DateTime fields keep their defaults.
int64_t day(int y, int m, int d) {
  DateTime t;
  t.year = y;
  t.month = m;
  t.day = d;
  return t.dayNumber();
}

// One location, Brug with code 012 in data subfolder brug on a LAN link, whose run model describes
// a finished session: three files listed, two stored, one failed, with analyses for the two stored
// ones.
class SessionRecording : public ::testing::Test {
 public:
  TempDir prog;
  FakeHost host;
  NullLink link;
  App app{host, link};

  SessionRecording() {
    prepareApp(app, prog, {.createDataFolder = true, .name = "Brug", .code = "012", .subfolder = "brug"});
    app.location(1).linkType = LinkType::Lan;
    app.locationCount = 1;
    app.run.listLocations(1);
    // A session that stored two files, one of them with a dead channel.
    app.run.facts.startMs = 1000;
    app.run.facts.endMs = 5000;
    app.run.facts.clockOffsetSeconds = -4;
    // These analyses become the day totals checked below: 100 and 200 as ci and co for 11 Dec, and
    // 50 for 12 Dec with its zero alarm set.
    app.run.facts.analyses = {{"DF261211.012", "", false, 100, 200, 96},
                              {"DF261212.012", "3", true, 50, 0, 96}};
    // Only the stored files' sizes count as received bytes: 1200 + 800 = 2000, the failed file's
    // 500 left out.
    app.run.current.files = {{"A.PTM", "DF261211.012", "V", "", "", "1200", "2", "2", "-"},
                             {"B.PTM", "DF261212.012", "V", "", "", "800", "1", "1", "-"},
                             {"C.PTM", "Failed", "-", "", "", "500", "1", "0", "-"}};
    LocationTally& t = app.run.tally(1);
    t.files = 3;
    t.stored = 2;
    t.failed = 1;
  }
  std::string historyPath() const { return prog.file("history.sqlite"); }
};

// Two stored with one failed file judges as partly; the LAN link is recorded as tcp, and the day
// totals come back oldest first, so totals[0] is 11 Dec and totals[1] is 12 Dec.
TEST_F(SessionRecording, TheSessionWithItsFilesGoesIntoTheHistory) {
  app.lastMessage = "File C.PTM not saved!";
  app.run.facts.reason = "File C.PTM not saved!";
  RecordLocationSession(app, 1);

  EXPECT_EQ(app.run.tally(1).result, SessionResult::PartlyServed);
  EXPECT_EQ(app.run.tally(1).reason, "File C.PTM not saved!");
  EXPECT_TRUE(errorLogLines(prog).empty());

  auto db = HistoryDb::openForReading(historyPath());
  ASSERT_NE(db, nullptr);
  SqliteStatement s(db->database(),
                    "SELECT code, name, link_kind, result, reason, files_listed, files_stored, files_failed, "
                    "bytes_received, clock_offset_s FROM sessions");
  ASSERT_TRUE(s.step());
  EXPECT_EQ(s.text(0), "012");
  EXPECT_EQ(s.text(1), "Brug");
  EXPECT_EQ(s.text(2), "tcp");
  EXPECT_EQ(s.text(3), "partly");
  EXPECT_EQ(s.text(4), "File C.PTM not saved!");
  EXPECT_EQ(s.integer(5), 3);
  EXPECT_EQ(s.integer(6), 2);
  EXPECT_EQ(s.integer(7), 1);
  EXPECT_EQ(s.integer(8), 2000);
  EXPECT_EQ(s.maybeInteger(9), -4);
  EXPECT_FALSE(s.step());

  const auto totals = dayTotals(*db, "012", day(2026, 12, 12), 2);
  ASSERT_EQ(totals.size(), 2u);
  EXPECT_EQ(totals[0].ci, 100);
  EXPECT_EQ(totals[0].co, 200);
  EXPECT_FALSE(totals[0].zeroAlarm);
  EXPECT_EQ(totals[1].ci, 50);
  EXPECT_TRUE(totals[1].zeroAlarm);
}

// Sluis has no history, so opening seeds its newest data day from its folder. Names that are not
// DF plus a valid yymmdd date are ignored and days after the given limit are skipped: with 12 Dec
// 2026 as limit the 2099 and 2080 files fall away and 5 Dec 2026 is newest, eight days before the
// overview's today of 13 Dec, so stale under a two-day limit.
TEST_F(SessionRecording, ALocationWithoutHistoryIsSeededFromItsNewestDataFile) {
  app.location(2) = app.location(1);
  app.location(2).name = "Sluis";
  app.location(2).locationCode = "";  // known by its name
  app.location(2).subfolder = "sluis";
  app.locationCount = 2;
  app.run.listLocations(2);
  // DF991231 and DF800101 (read as 2080) come from a logger whose clock was reset.
  for (const char* name : {"DF261130.013", "DF261205.013", "DF991399.013", "DF991231.013", "DF800101.013",
                           "EVENT.013", "DF2612"})
    prog.write("data/sluis/" + std::string(name), "x");

  EXPECT_EQ(newestDataDay(prog.file("data/sluis"), day(2026, 12, 12)), day(2026, 12, 5));
  EXPECT_EQ(newestDataDay(prog.file("data/sluis"), day(2099, 12, 31)), day(2099, 12, 31));
  HistoryDb* db = openHistory(app);
  ASSERT_NE(db, nullptr);
  const auto rows = overviewRows(db, overviewLocations(app, db), 2, day(2026, 12, 13), 0);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].code, "Sluis");
  EXPECT_EQ(rows[1].lastDataDay, day(2026, 12, 5));
  EXPECT_TRUE(rows[1].stale);
  EXPECT_FALSE(rows[0].lastDataDay.has_value());  // brug's folder holds no data file yet
}

// With historyChecked already set, openHistory leaves 012 unknown although a data file exists;
// after resetting the history and the flag, the next open seeds it.
TEST_F(SessionRecording, ALineProcessLeavesTheSeedingToTheRunThatStartedIt) {
  prog.write("data/brug/DF261205.012", "x");
  app.historyChecked = true;
  HistoryDb* db = openHistory(app);
  ASSERT_NE(db, nullptr);
  EXPECT_FALSE(db->knows("012"));
  app.history.reset();
  app.historyChecked = false;
  db = openHistory(app);
  ASSERT_NE(db, nullptr);
  EXPECT_TRUE(db->knows("012"));
}

// A DF name gives its day from yymmdd; another file's day comes from the date field of its first
// line, so OWN.ORG reads as 9 Dec 2026; a file with neither, or an impossible month 13, has none.
TEST_F(SessionRecording, TheDayOfADataFileComesFromItsNameOrItsFirstLine) {
  prog.write("data/brug/OWN.ORG", "\"12\",\"TREND\",\"MONITOR\",\"VRQ 4.2\",\"26-12-09\",\"00:00\"\r\n");
  prog.write("data/brug/EVENT.012", "events\r\n");
  const std::string folder = prog.file("data/brug");
  EXPECT_EQ(dataDayOfFile(folder, "DF261211.012"), day(2026, 12, 11));
  EXPECT_EQ(dataDayOfFile(folder, "OWN.ORG"), day(2026, 12, 9));
  EXPECT_FALSE(dataDayOfFile(folder, "EVENT.012").has_value());
  EXPECT_FALSE(dataDayOfFile(folder, "DF261341.012").has_value());
}

TEST_F(SessionRecording, ALockedHistoryCostsOneErrorLogLineAndTheNextLocationIsRecorded) {
  // Opening first creates the file; a second connection then holds an exclusive transaction while
  // the session is recorded, so the write fails with one error line mentioning locked. After the
  // rollback the same call records the session with no further line, leaving exactly one call
  // stored.
  ASSERT_NE(openHistory(app), nullptr);
  app.history.reset();
  {
    SqliteDatabase other(historyPath(), SqliteDatabase::Access::ReadWrite, 100);
    other.exec("BEGIN EXCLUSIVE");
    RecordLocationSession(app, 1);
    other.exec("ROLLBACK");
  }
  EXPECT_EQ(app.run.tally(1).result, SessionResult::PartlyServed) << "the run model is judged all the same";
  const auto lines = errorLogLines(prog);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("History."), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("locked"), std::string::npos) << lines[0];

  RecordLocationSession(app, 1);
  EXPECT_EQ(errorLogLines(prog).size(), 1u);
  auto db = HistoryDb::openForReading(historyPath());
  EXPECT_EQ(lastCalls(*db, "012", 10).size(), 1u);
}

TEST_F(SessionRecording, AHistoryThatCannotBeOpenedCostsOneErrorLogLine) {
  // A name that cannot be opened as a file (a read-only folder is no obstacle to root).
  std::filesystem::create_directory(historyPath());
  RecordLocationSession(app, 1);
  EXPECT_EQ(app.run.tally(1).result, SessionResult::PartlyServed);
  EXPECT_EQ(app.history, nullptr);
  EXPECT_TRUE(std::filesystem::is_directory(historyPath())) << "nothing is set aside that is no file";
  const auto lines = errorLogLines(prog);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("History.Open"), std::string::npos) << lines[0];
}

TEST_F(SessionRecording, ADamagedHistoryIsSetAsideWithOneErrorLogLine) {
  // Bytes of 'z' that form no database: the file is set aside with one error line, a new history
  // takes the session, and app.lastMessage stays as the session left it.
  prog.write("history.sqlite", std::string(8192, 'z'));
  app.lastMessage = "the session's last word";
  RecordLocationSession(app, 1);
  EXPECT_EQ(app.lastMessage, "the session's last word");
  const auto lines = errorLogLines(prog);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("set aside as history."), std::string::npos) << lines[0];
  auto db = HistoryDb::openForReading(historyPath());
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(lastCalls(*db, "012", 10).size(), 1u);
}

}  // namespace
}  // namespace vz::test
