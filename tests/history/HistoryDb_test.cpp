// The history file: recording, the overview's queries, and what happens to a damaged file.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "history/HistoryDb.h"
#include "history/HistoryQueries.h"
#include "history/HistorySchema.h"
#include "history/Sqlite.h"
#include "support/TempDir.h"

namespace vz::test {
namespace {

namespace fs = std::filesystem;

// Milliseconds in a day; session times are built as day number times this.
constexpr int64_t kDayMs = 24LL * 3600 * 1000;
// A fixed day number, so the tests do not depend on the clock.
constexpr int64_t kToday = 20000;  // a day number

// A stored file with a fixed size of 1000 and tr of 96. An alarm sets zeroCount to 1 and one zero
// channel; without it both stay empty.
StoredFileRecord dataFile(const std::string& name, int64_t day, int64_t ci, int64_t co, bool alarm = false) {
  StoredFileRecord f;
  f.storedName = name;
  f.listedName = name + ".PTM";
  f.size = 1000;
  f.day = day;
  f.zeroCount = alarm;
  f.zeroChannels = alarm ? "3" : "";
  f.ci = ci;
  f.co = co;
  f.tr = 96;
  return f;
}

// A session that starts one hour into its day and lasts one minute. Sessions that were not served
// get a reason, and a failed one gets no clock offset. Byte and file counts come from the files
// passed in.
SessionRecord session(const std::string& code, int64_t day, SessionResult result,
                      std::vector<StoredFileRecord> files = {}) {
  SessionRecord s;
  s.code = code;
  s.name = "Name " + code;
  s.startMs = day * kDayMs + 3600 * 1000;
  s.endMs = s.startMs + 60 * 1000;
  s.linkKind = "tcp";
  s.result = result;
  s.reason = result == SessionResult::Served ? "" : "No response on receive time from Datalogger!";
  s.filesListed = static_cast<int>(files.size());
  s.filesStored = static_cast<int>(files.size());
  for (const auto& f : files) s.bytesReceived += f.size;
  if (result != SessionResult::Failed) s.clockOffsetSeconds = 3;
  s.files = std::move(files);
  return s;
}

// Opens for writing with a fixed time stamp. Nothing may be set aside, since the file is either
// new or was written by an earlier openNew.
std::unique_ptr<HistoryDb> openNew(const TempDir& dir) {
  std::string setAside;
  auto db = HistoryDb::openForWriting(dir.file("history.sqlite"), "20261213-101500", setAside);
  EXPECT_TRUE(setAside.empty());
  return db;
}

TEST(HistoryDb, TheOverviewTellsEachLocationsLastSessionDataDaysRateAndAlarms) {
  TempDir dir;
  auto db = openNew(dir);
  // Alpha's history: two served sessions storing files for days -3, -2 (with an alarm) and -1,
  // then a failed call today.
  db->record(session("A", kToday - 2, SessionResult::Served, {dataFile("DF1", kToday - 3, 10, 20)}));
  db->record(session("A", kToday - 1, SessionResult::Served,
                     {dataFile("DF2", kToday - 2, 5, 6, true), dataFile("DF3", kToday - 1, 7, 8)}));
  db->record(session("A", kToday, SessionResult::Failed));
  // S exists only as a seed; N and E appear only in the list below.
  db->seed("S", "Seeded", kToday - 9);    // known only from disk
  db->seed("A", "ignored", kToday - 50);  // a seed never overrides a location with history

  const std::vector<OverviewLocation> list = {{"A", "Alpha", std::nullopt},
                                              {"S", "Seeded", std::nullopt},
                                              {"N", "New", kToday - 4},
                                              {"E", "Empty", std::nullopt}};
  // A stale setting of 2, and now is noon of kToday.
  const auto rows = overviewRows(db.get(), list, 2, kToday, kToday * kDayMs + 12 * 3600 * 1000);
  ASSERT_EQ(rows.size(), 4u);

  const LocationHealth& a = rows[0];
  EXPECT_EQ(a.name, "Alpha");
  EXPECT_EQ(a.lastResult, SessionResult::Failed);
  EXPECT_EQ(a.lastReason, "No response on receive time from Datalogger!");
  EXPECT_EQ(a.lastFiles, 0);
  // The failed call never reached the logger: the last contact is the day before.
  EXPECT_EQ(a.lastContactMs, (kToday - 1) * kDayMs + 3600 * 1000 + 60 * 1000);
  // From DF3, the newest stored file.
  EXPECT_EQ(a.lastDataDay, kToday - 1);
  EXPECT_EQ(a.daysWithoutData, 1);
  ASSERT_TRUE(a.successRate30.has_value());
  // Two served sessions out of three in the last 30 days.
  EXPECT_NEAR(*a.successRate30, 2.0 / 3.0, 1e-9);
  EXPECT_EQ(a.zeroAlarms7, 1);
  // One day without data is not past the setting of 2.
  EXPECT_FALSE(a.stale);

  EXPECT_EQ(rows[1].lastDataDay, kToday - 9);
  // Nine days from the seed's day to today, past the setting, with no session behind it.
  EXPECT_EQ(rows[1].daysWithoutData, 9);
  EXPECT_TRUE(rows[1].stale);
  EXPECT_FALSE(rows[1].lastResult.has_value());

  EXPECT_EQ(rows[2].lastDataDay, kToday - 4);  // the disk's day, the history knowing nothing
  // Four days without data from the list's own day is past the setting.
  EXPECT_TRUE(rows[2].stale);
  // E has no data anywhere: no day count, and not stale.
  EXPECT_FALSE(rows[3].daysWithoutData.has_value());
  EXPECT_FALSE(rows[3].stale);

  const auto off = overviewRows(db.get(), list, 0, kToday, kToday * kDayMs);
  EXPECT_FALSE(off[1].stale) << "a setting of 0 switches the judgement off";

  // Without a database only the days given in the list remain.
  const auto none = overviewRows(nullptr, list, 2, kToday, kToday * kDayMs);
  EXPECT_FALSE(none[0].lastDataDay.has_value());
  EXPECT_EQ(none[2].lastDataDay, kToday - 4);
}

TEST(HistoryDb, FilesDatedAfterTheirCollectionOrBeforeTheFirstAreNotTakenAsDataDaysAndAreNamed) {
  struct Case {
    const char* what;
    std::vector<int64_t> laterDays;  // the days of the files a later collection stored
    std::optional<int64_t> lastDataDay;
    std::vector<std::string> misdated;  // newest first
  };
  // The first collection also stores a backlog file dated 30 days earlier, which is accepted (case
  // 3 keeps kFirst as the last data day). Only files from later collections are judged against the
  // first.
  constexpr int64_t kFirst = kToday - 5;  // the first collection, with its backlog
  // One day ahead is taken as clock drift, two days ahead is misdated, and so is any day before
  // the first collection. Both files of the last case share one session, and the later stored one
  // (DF1) is named first.
  const Case cases[] = {
      {"a day of clock drift is fine", {kToday - 1, kToday + 1}, kToday + 1, {}},
      {"a logger clock reset to 2099", {kToday - 1, kToday + 30000}, kToday - 1, {"DF1"}},
      {"two days ahead", {kToday + 2}, kFirst, {"DF0"}},
      {"a clock reset to before the first collection", {kFirst - 1, kFirst - 9000}, kFirst, {"DF1", "DF0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    auto db = openNew(dir);
    db->record(session("A", kFirst, SessionResult::Served,
                       {dataFile("B1", kFirst - 30, 1, 1), dataFile("B2", kFirst, 1, 1)}));
    std::vector<StoredFileRecord> files;
    for (size_t k = 0; k < c.laterDays.size(); ++k)
      files.push_back(dataFile("DF" + std::to_string(k), c.laterDays[k], 1, 1));
    db->record(session("A", kToday, SessionResult::Served, files));

    const auto rows = overviewRows(db.get(), {{"A", "Alpha", std::nullopt}}, 2, kToday, kToday * kDayMs);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].lastDataDay, c.lastDataDay);
    std::vector<std::string> named;
    for (const MisdatedFile& f : rows[0].misdated) {
      named.push_back(f.storedName);
      // Each misdated file carries the start of the session that stored it.
      EXPECT_EQ(f.collectedMs, kToday * kDayMs + 3600 * 1000);
    }
    EXPECT_EQ(named, c.misdated);
    EXPECT_EQ(rows[0].misdatedCount, static_cast<int>(c.misdated.size()));
  }
}

TEST(HistoryDb, DayTotalsLeaveGapsAndCountAFileFetchedAgainOnce) {
  TempDir dir;
  auto db = openNew(dir);
  // DFX adds one to each value of day -3.
  db->record(session("A", kToday - 3, SessionResult::Served,
                     {dataFile("DF1", kToday - 3, 10, 20), dataFile("DFX", kToday - 3, 1, 1)}));
  // The same day's file again, now complete, and another location's file of that day.
  db->record(session("A", kToday - 2, SessionResult::Served, {dataFile("DF1", kToday - 3, 15, 25, true)}));
  db->record(session("B", kToday - 2, SessionResult::Served, {dataFile("DF1", kToday - 3, 999, 999)}));

  // Five days ending today, oldest first; days without files have no value rather than 0.
  const auto totals = dayTotals(*db, "A", kToday, 5);
  ASSERT_EQ(totals.size(), 5u);
  EXPECT_EQ(totals.front().day, kToday - 4);
  EXPECT_EQ(totals.back().day, kToday);
  EXPECT_FALSE(totals[0].ci.has_value());
  EXPECT_EQ(totals[1].ci, 16);
  EXPECT_EQ(totals[1].co, 26);
  EXPECT_TRUE(totals[1].zeroAlarm);
  for (size_t k : {2u, 3u, 4u}) EXPECT_FALSE(totals[k].ci.has_value()) << k;
}

// Remote delete off: every run fetches the same two zero-channel files again.
TEST(HistoryDb, AZeroCountAlarmCountsOncePerFileContent) {
  TempDir dir;
  auto db = openNew(dir);
  // Runs on days -3 to 0, each storing the same two alarm files again.
  for (int run = 0; run < 4; ++run)
    db->record(session("A", kToday - 3 + run, SessionResult::Served,
                       {dataFile("DF1", kToday - 4, 0, 0, true), dataFile("DF2", kToday - 3, 0, 0, true)}));
  StoredFileRecord grown = dataFile("DF2", kToday - 3, 0, 0, true);
  // Same name and day but a new size, which the test counts as new content.
  grown.size = 2000;  // the day's file fetched again once the day was complete: new content
  db->record(session("A", kToday, SessionResult::Served, {grown, dataFile("DF3", kToday - 9, 0, 0, true)}));
  db->record(session("B", kToday, SessionResult::Served, {dataFile("DF1", kToday - 4, 0, 0, true)}));

  const auto rows = overviewRows(db.get(), {{"A", "Alpha", std::nullopt}, {"B", "Beta", std::nullopt}}, 2,
                                 kToday, kToday * kDayMs);
  EXPECT_EQ(rows[0].zeroAlarms7, 3) << "DF1, DF2 and DF2 grown; DF3 is older than seven days";
  EXPECT_EQ(rows[1].zeroAlarms7, 1) << "another location's file of the same name is its own";
}

TEST(HistoryDb, LastCallsAreTheNewestOldestFirst) {
  TempDir dir;
  auto db = openNew(dir);
  // Days -5 to -1, served on even d and failed on odd, so the newest three are served, failed and
  // served.
  for (int d = 0; d < 5; ++d)
    db->record(session("A", kToday - 5 + d, d % 2 ? SessionResult::Failed : SessionResult::Served));
  const auto calls = lastCalls(*db, "A", 3);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_LT(calls[0].startMs, calls[2].startMs);
  EXPECT_EQ(calls[2].startMs, (kToday - 1) * kDayMs + 3600 * 1000);
  EXPECT_EQ(calls[0].result, SessionResult::Served);
  EXPECT_EQ(calls[1].result, SessionResult::Failed);
  EXPECT_TRUE(lastCalls(*db, "nobody", 3).empty());
}

TEST(HistoryDb, ANewFileGetsTheCurrentSchemaAndKeepsItsDataWhenOpenedAgain) {
  TempDir dir;
  openNew(dir)->record(session("A", kToday, SessionResult::Served));
  // Opened raw and read-only, to check what openNew wrote.
  SqliteDatabase raw(dir.file("history.sqlite"), SqliteDatabase::Access::ReadOnly, 1000);
  SqliteStatement version(raw, "PRAGMA user_version");
  ASSERT_TRUE(version.step());
  EXPECT_EQ(version.integer(0), historySchemaVersion());
  SqliteStatement mode(raw, "PRAGMA journal_mode");
  ASSERT_TRUE(mode.step());
  // The file is in WAL mode.
  EXPECT_EQ(mode.text(0), "wal");

  // Opening for writing again must keep the session already recorded.
  auto again = openNew(dir);
  EXPECT_EQ(lastCalls(*again, "A", 10).size(), 1u);
  auto reader = HistoryDb::openForReading(dir.file("history.sqlite"));
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(lastCalls(*reader, "A", 10).size(), 1u);
  // A missing file gives no reader.
  EXPECT_EQ(HistoryDb::openForReading(dir.file("none.sqlite")), nullptr);
}

// A file of an earlier version gets the newer columns and keeps its sessions; what it did
// not record reads as the defaults (delivered, called in the main pass).
TEST(HistoryDb, AnOlderFileIsMigratedAndItsSessionsKept) {
  TempDir dir;
  {
    SqliteDatabase raw(dir.file("history.sqlite"), SqliteDatabase::Access::ReadWrite, 1000);
    // A version 2 file built from the first two migrations, then one session without the newer
    // columns.
    raw.exec(historyMigrations()[0] + historyMigrations()[1] + "PRAGMA user_version = 2;");
    raw.exec(
        "INSERT INTO locations (code, name) VALUES ('A', 'Name A');"
        "INSERT INTO sessions (code, name, start_ms, end_ms, link_kind, result, reason, reached, "
        "files_listed,"
        " files_stored, files_failed, bytes_received) VALUES ('A', 'Name A', 1000, 2000, 'tcp', 'served', "
        "'', 1,"
        " 1, 1, 0, 100);");
  }
  auto db = openNew(dir);
  SqliteStatement version(db->database(), "PRAGMA user_version");
  ASSERT_TRUE(version.step());
  EXPECT_EQ(version.integer(0), historySchemaVersion());
  SessionRecord retried = session("B", kToday, SessionResult::Served);
  retried.retryRound = 2;
  db->record(retried);
  // With these arguments the test expects an upload failure to be recorded for B and no mail
  // failure.
  db->noteDeliveries("B", false, true);
  const auto rows = overviewRows(db.get(), {{"A", "Name A", std::nullopt}, {"B", "Name B", std::nullopt}}, 0,
                                 kToday, kToday * kDayMs);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].lastResult, SessionResult::Served);
  EXPECT_EQ(rows[0].lastRetryRound, 0);
  EXPECT_FALSE(rows[0].lastUploadFailed || rows[0].lastMailFailed);
  EXPECT_EQ(rows[1].lastRetryRound, 2);
  EXPECT_TRUE(rows[1].lastUploadFailed);
  EXPECT_FALSE(rows[1].lastMailFailed);
}

// A new file and its journal files are made as the umask allows (SQLite alone would make them
// 0644, closed to a group that shares the folder); a file that is there keeps its mode.
TEST(HistoryDb, ANewFileTakesTheModeTheUmaskAllows) {
  // Each mask is restored at the end of its round; 007, for example, gives 0666 & ~007 = 0660.
  for (const mode_t mask : {mode_t{002}, mode_t{007}, mode_t{077}}) {
    TempDir dir;
    const mode_t saved = ::umask(mask);
    {
      auto db = openNew(dir);
      db->record(session("A", kToday, SessionResult::Served));
      for (const char* name : {"history.sqlite", "history.sqlite-wal"})
        EXPECT_EQ(fs::status(dir.file(name)).permissions(), static_cast<fs::perms>(0666 & ~mask))
            << name << " " << mask;
    }
    // Narrowed by hand; opening again must not widen it.
    fs::permissions(dir.file("history.sqlite"), static_cast<fs::perms>(0600));
    openNew(dir);
    EXPECT_EQ(fs::status(dir.file("history.sqlite")).permissions(), static_cast<fs::perms>(0600));
    ::umask(saved);
  }
}

TEST(HistoryDb, TheStatusReadsWhileARunHoldsAWriteTransaction) {
  TempDir dir;
  auto writer = openNew(dir);
  writer->record(session("A", kToday - 1, SessionResult::Served));
  // Held until the end of the test, so the insert below stays uncommitted while the reader runs.
  SqliteTransaction busy(writer->database());
  writer->insert(session("A", kToday, SessionResult::Failed));

  auto reader = HistoryDb::openForReading(dir.file("history.sqlite"));
  ASSERT_NE(reader, nullptr);
  const auto rows = overviewRows(reader.get(), {{"A", "Alpha", std::nullopt}}, 2, kToday, kToday * kDayMs);
  // Only the committed served session of the day before is visible.
  EXPECT_EQ(rows[0].lastResult, SessionResult::Served) << "the unfinished session is not seen";
}

// The status command reads whatever it finds under the name without waiting, writing or
// failing on a file that holds nothing yet.
TEST(HistoryDb, TheReaderTakesAnEmptyFileAsNoHistoryRefusesAPipeAndNeedsNoWriteAccess) {
  {
    TempDir dir;
    writeBytes(dir.file("history.sqlite"), "");  // made by a first run, not filled yet
    // An empty file means no history yet: no reader and no error.
    EXPECT_EQ(HistoryDb::openForReading(dir.file("history.sqlite")), nullptr);
  }
  {
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("history.sqlite").c_str(), 0600), 0);
    // A FIFO under the name must throw rather than be opened.
    EXPECT_THROW(HistoryDb::openForReading(dir.file("history.sqlite")), SqliteError);
  }
  TempDir dir;
  openNew(dir)->record(session("A", kToday, SessionResult::Served));
  // Closing leaves no WAL file, so reading needs nothing written into the folder.
  ASSERT_FALSE(fs::exists(dir.file("history.sqlite-wal")));
  // The folder becomes read-only for everyone.
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  // The read runs in a child process so it can use a different account. The exit codes report
  // back: 0 read correctly, 1 wrong result, 2 exception, 3 could not switch account.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Another account, which may read the folder but not write in it.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    int code = 2;
    try {
      auto db = HistoryDb::openForReading(dir.file("history.sqlite"));
      const auto rows = overviewRows(db.get(), {{"A", "Alpha", std::nullopt}}, 2, kToday, kToday * kDayMs);
      code = rows[0].lastResult == SessionResult::Served ? 0 : 1;
    } catch (const std::exception&) {
    }
    ::_exit(code);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Write access comes back before any assert can return, so the temporary folder can still be
  // removed.
  fs::permissions(dir.path(), fs::perms::owner_all);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2: the reader failed";
}

// A file of each kind of damage is set aside whole and a new history begun.
TEST(HistoryDb, ADamagedFileIsSetAsideAndANewOneBegun) {
  struct Damage {
    const char* what;
    void (*make)(const std::string& path);
  };
  const Damage damages[] = {
      {"not a database",
       [](const std::string& path) {
         writeBytes(path, std::string("this is a text file, no database at all\n") + std::string(4096, 'x'));
       }},
      {"a newer schema",
       [](const std::string& path) {
         SqliteDatabase db(path, SqliteDatabase::Access::ReadWrite, 1000);
         db.exec("CREATE TABLE t (x); PRAGMA user_version = 99;");
       }},
      {"a foreign schema",
       [](const std::string& path) {
         SqliteDatabase db(path, SqliteDatabase::Access::ReadWrite, 1000);
         db.exec("CREATE TABLE something_else (x);");
       }},
      {"tables missing for its version",
       [](const std::string& path) {
         SqliteDatabase db(path, SqliteDatabase::Access::ReadWrite, 1000);
         db.exec("CREATE TABLE sessions (x); PRAGMA user_version = 1;");
       }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    TempDir dir;
    const std::string path = dir.file("history.sqlite");
    // The damage is made in place, and the bytes are kept to compare against the set-aside copy.
    d.make(path);
    const std::string before = readBytes(path);

    std::string setAside;
    auto db = HistoryDb::openForWriting(path, "20261213-101500", setAside);
    // The set-aside name holds the time stamp passed to openForWriting.
    EXPECT_EQ(setAside, "history.20261213-101500.damaged.sqlite");
    EXPECT_EQ(readBytes(dir.file(setAside)), before);
    db->record(session("A", kToday, SessionResult::Served));
    EXPECT_EQ(lastCalls(*db, "A", 5).size(), 1u);

    // A second damaged file in the same second gets a name of its own.
    db.reset();
    // The damage is built at another path because the name now holds a healthy database; removing
    // the original and renaming the copy into place gives the same damage as in the first round.
    d.make(dir.file("other.sqlite"));
    fs::remove(path);
    fs::rename(dir.file("other.sqlite"), path);
    HistoryDb::openForWriting(path, "20261213-101500", setAside);
    EXPECT_EQ(setAside, "history.20261213-101500-2.damaged.sqlite");
  }
}

}  // namespace
}  // namespace vz::test
