/*
 * Checks copyReceivedFiles and CatchUpBackups. copyReceivedFiles walks the session's file rows,
 * analyses received data files, copies them to a backup folder and shows progress. CatchUpBackups
 * copies stored data files whose backup is missing or older. The fixture records each status
 * change an event pass shows, so the tests compare what the operator saw. Session entries open
 * with a start line and end with a close line that notes errors. A failed copy stops the remaining
 * rows.
 */
#include "data/CopyReceivedFiles.h"

#include <chrono>
#include <filesystem>
#include <vector>

#include "data/DataFixture.h"

namespace vz::test {
namespace {

const std::string kData = "x,TREND,MONITOR\r\nh\r\nh\r\nh\r\n1,60,40\r\n";

// Adds a backup folder and a hook on the host's event passes to the data fixture.
struct CopyBestandenTest : DataFixture {
  // Status line and progress value at each event pass that shows something new. A pass
  // before the copy shows anything (a new backup folder synced) is not a change the
  // operator sees.
  std::vector<std::string> shown;

  // Joins the status line and progress value into one string, so a change in either gets recorded.
  std::string status() const { return app.run.statusLine + "|" + std::to_string(app.run.progress.value); }

  CopyBestandenTest() {
    app.settings.backupDataFolder = dir.path() + "/backup";
    const std::string before = status();
    // The status before the call is captured, so the first pass is compared against it instead of
    // against an empty list.
    host.onProcessEvents = [this, before] {
      const std::string s = status();
      if (s != (shown.empty() ? before : shown.back())) shown.push_back(s);
    };
  }

  // Adds a row with the listed, stored and received names. Without content no file is written, so
  // the row stands for a missing file.
  void addFile(const std::string& saved, const std::string& received, const std::string& content = "") {
    app.run.current.files.push_back({.listed = "remote", .stored = saved, .mark = received});
    if (!content.empty()) dir.write("data/LOC/" + saved, content);
  }
};

TEST_F(CopyBestandenTest, AnalysesThenCopiesDataFilesOnly) {
  // Only received rows whose stored name holds an uppercase DF are analysed and backed up. The
  // event file, the '-' row and the lowercase name are skipped.
  addFile("17DF0101.001", "V", kData);
  addFile("EVENT.017", "V", "event");
  addFile("-", "V");
  addFile("18DF0101.001", "", kData);  // not received
  addFile("abDFcd", "V", kData);
  addFile("lowerdf.001", "V", "x");
  copyReceivedFiles(app);

  EXPECT_EQ(app.sessionLogEntries, (std::vector<std::string>{
                                       "0   Start session: Bridge",
                                       "1  17DF0101.001    TS: 1  TR: 1  CI: 60  CO: 40",
                                       "1  abDFcd    TS: 1  TR: 1  CI: 60  CO: 40",
                                       "0   Close session: Bridge",
                                       "0   ",
                                   }));
  EXPECT_EQ(dir.read("backup/17DF0101.001"), kData);
  EXPECT_EQ(dir.read("backup/abDFcd"), kData);
  EXPECT_FALSE(dir.exists("backup/EVENT.017"));
  // Not received in this session, but a stored data file without a backup copy.
  EXPECT_EQ(dir.read("backup/18DF0101.001"), kData);
  EXPECT_FALSE(dir.exists("backup/lowerdf.001"));
  // Rows are shown only for received rows with a stored name. The value is the row's place in the
  // list, so it jumps from 2 to 5 past the '-' row and the row that was not received.
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "Files now copying!|0",
                       "File 17DF0101.001 now copying|0",
                       "File 17DF0101.001 now copying|1",
                       "File EVENT.017 now copying|1",
                       "File EVENT.017 now copying|2",
                       "File abDFcd now copying|2",
                       "File abDFcd now copying|5",
                       "File lowerdf.001 now copying|5",
                       "File lowerdf.001 now copying|6",
                   }));
  // The maximum is the number of rows, six. Afterwards the busy pointer, progress bar and status
  // line are all gone.
  EXPECT_EQ(app.run.progress.max, 6);
  EXPECT_FALSE(app.run.progress.visible);
  EXPECT_FALSE(app.run.statusVisible);
  EXPECT_DOUBLE_EQ(host.waitedSeconds, 2.0);
  EXPECT_FALSE(host.busyPointer);
  // With the analysis on, the empty sensor set and minimum texts of the location are filled with 1
  // and 50.
  EXPECT_EQ(app.location(1).sensorSets, "1");
  EXPECT_EQ(app.location(1).analyseMinimum, "50");
  EXPECT_FALSE(dir.exists("veruzudive.log"));
}

TEST_F(CopyBestandenTest, WithoutAnalysisCopiesAndWritesNoEntry) {
  app.settings.analyse = OnOff::Off;
  addFile("17DF0101.001", "V", kData);
  copyReceivedFiles(app);
  EXPECT_TRUE(app.sessionLogEntries.empty());
  EXPECT_EQ(dir.read("backup/17DF0101.001"), kData);
  EXPECT_EQ(app.location(1).sensorSets, "");
}

TEST_F(CopyBestandenTest, TextsFollowTheLanguage) {
  struct Case {
    const char* language;
    const char* title;
    const char* row;
  };
  const Case cases[] = {
      {"NL", "Bestanden worden gekopieerd!", "Bestand A.DF wordt gekopieerd"},
      {"DL", "Jetzt kopierende Akten!", "Akte A.DF jetzt kopierend"},
      {"FR", "Dossiers copiant maintenant!", "Dossier A.DF maintenant copiant"},
      {"IT", "Lime ora che copiano!", "Lima A.DF ora copiando"},
      {"XX", "Files now copying!", "File A.DF now copying"},
  };
  app.settings.analyse = OnOff::Off;
  addFile("A.DF", "V", "a");
  // The first two shown states are the title and the file's row in the chosen language. An unknown
  // code falls back to English.
  for (const auto& c : cases) {
    app.settings.language = c.language;
    shown.clear();
    copyReceivedFiles(app);
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0], std::string(c.title) + "|0");
    EXPECT_EQ(shown[1], std::string(c.row) + "|0");
  }
}

TEST_F(CopyBestandenTest, PrefersTheLocationsBackupFolderAndMakesIt) {
  // The location's own folder is used ahead of the settings' backup folder, and it is created
  // along with its deeper levels.
  app.location(1).backupFolder = dir.path() + "/own/deeper";
  addFile("A.DF", "V", "a");
  copyReceivedFiles(app);
  EXPECT_EQ(dir.read("own/deeper/A.DF"), "a");
  EXPECT_FALSE(dir.exists("backup"));
}

TEST_F(CopyBestandenTest, WithoutABackupFolderNothingHappens) {
  app.settings.backupDataFolder.clear();
  addFile("A.DF", "V", kData);
  app.autoMode = false;
  // Only the run outside auto mode shows the message box. Neither run writes entries, shows a
  // status or leaves the busy pointer on.
  copyReceivedFiles(app);
  app.autoMode = true;
  copyReceivedFiles(app);
  EXPECT_EQ(host.boxTexts(), std::vector<std::string>{" not found!"});
  EXPECT_TRUE(app.sessionLogEntries.empty());
  EXPECT_FALSE(host.busyPointer);
  EXPECT_EQ(shown, std::vector<std::string>{});
}

TEST_F(CopyBestandenTest, AFailedCopyEndsTheRowsAndIsLogged) {
  addFile("A.DF", "V", kData);
  // GONE.DF has no file, so the analysis writes its not-found entry and the copy fails. C.DF is
  // never reached, and the error log names the call.
  addFile("GONE.DF", "V");
  addFile("C.DF", "V", kData);
  copyReceivedFiles(app);
  EXPECT_EQ(app.sessionLogEntries, (std::vector<std::string>{
                                       "0   Start session: Bridge",
                                       "1  A.DF    TS: 1  TR: 1  CI: 60  CO: 40",
                                       "2  GONE.DF    File not found on " + app.locationFolder,
                                       "0   Close session:Bridge with errors",
                                   }));
  EXPECT_TRUE(dir.exists("backup/A.DF"));
  EXPECT_FALSE(dir.exists("backup/C.DF"));
  EXPECT_FALSE(app.run.progress.visible);
  EXPECT_FALSE(app.run.statusVisible);
  EXPECT_FALSE(host.busyPointer);
  EXPECT_NE(errorLog().find("  MainLogger.CopyBestanden  [Regel: 2|Code: 2] No such file or directory\r\n"),
            std::string::npos)
      << errorLog();
}

TEST_F(CopyBestandenTest, ASensorSetsTextThatIsNoNumberIsAFailure) {
  // A sensor set text that is not a number fails the session before any file is backed up.
  app.location(1).sensorSets = "two";
  addFile("A.DF", "V", kData);
  copyReceivedFiles(app);
  EXPECT_EQ(app.sessionLogEntries.back(), "0   Close session:Bridge with errors");
  EXPECT_FALSE(dir.exists("backup/A.DF"));
  EXPECT_NE(errorLog().find("MainLogger.CopyBestanden  [Regel: 1|Code: 2] "), std::string::npos);
}

TEST_F(CopyBestandenTest, ABackupCopyThatDiffersIsKeptAside) {
  // The host clock sets the time in the name of a kept-aside copy.
  host.clock = DateTime{2026, 12, 13, 2, 15, 0, 0};
  dir.write("backup/A.DF", "h\r\n1\r\n");    // extended below: replaced
  dir.write("backup/B.DF", "h\r\nold\r\n");  // other content: kept aside
  addFile("A.DF", "V", "h\r\n1\r\n2\r\n");
  addFile("B.DF", "V", "h\r\nnew\r\n");
  copyReceivedFiles(app);
  EXPECT_EQ(dir.read("backup/A.DF"), "h\r\n1\r\n2\r\n");
  EXPECT_EQ(dir.read("backup/B.DF"), "h\r\nnew\r\n");
  // A backup that the new file extends is replaced outright. A backup with other content is first
  // moved to a kept- name, and that move is reported in the run log.
  EXPECT_EQ(dir.read("backup/kept-B.DF-20261213-021500"), "h\r\nold\r\n");
  EXPECT_FALSE(dir.exists("backup/kept-A.DF-20261213-021500"));
  const auto& log = app.run.current.log;
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(
      log[0].text,
      "Backup copy of B.DF differs from the file; the earlier copy is kept as kept-B.DF-20261213-021500!");
}

TEST_F(CopyBestandenTest, StoredDataFilesWithoutACurrentBackupCatchUp) {
  // What a run killed after storing, and before its copy step, leaves behind.
  dir.write("data/LOC/DF011226.017", "missed");
  dir.write("data/LOC/DF021226.017", "replaced since");
  dir.write("backup/DF021226.017", "first");
  dir.write("data/LOC/DF031226.017", "same");
  dir.write("backup/DF031226.017", "same, and newer");
  namespace fs = std::filesystem;
  const auto t = fs::last_write_time(dir.file("data/LOC/DF021226.017"));
  // The second file's backup is made an hour older and the third's an hour newer than the stored
  // file, so only the second is out of date.
  fs::last_write_time(dir.file("backup/DF021226.017"), t - std::chrono::hours(1));
  fs::last_write_time(dir.file("backup/DF031226.017"), t + std::chrono::hours(1));
  // Kept-aside copies, the ZAZEZADA file and files without DF are never caught up.
  dir.write("data/LOC/kept-DF011226.017-20261201-000000", "kept");
  dir.write("data/LOC/ZAZEZADA.017", "log");
  dir.write("data/LOC/NOTES.TXT", "notes");
  // Runs once with no rows and once with one, showing the catch-up does not depend on rows. The
  // missed backup is removed each time, so both runs must remake it.
  for (bool withRows : {false, true}) {
    SCOPED_TRACE(withRows);
    fs::remove(dir.file("backup/DF011226.017"));
    if (withRows) addFile("DF041226.017", "V", kData);
    app.run.current.log.clear();
    copyReceivedFiles(app);
    EXPECT_EQ(dir.read("backup/DF011226.017"), "missed");
    EXPECT_EQ(dir.read("backup/DF021226.017"), "replaced since");
    EXPECT_TRUE(dir.exists("backup/kept-DF021226.017-20261211-103000"));
    EXPECT_EQ(dir.read("backup/DF031226.017"), "same, and newer") << "a current backup copy is left alone";
    EXPECT_FALSE(dir.exists("backup/kept-DF011226.017-20261201-000000"));
    EXPECT_FALSE(dir.exists("backup/ZAZEZADA.017"));
    EXPECT_FALSE(dir.exists("backup/NOTES.TXT"));
    bool told = false;
    for (const auto& r : app.run.current.log)
      told = told || r.text == "Backup copy of DF011226.017 made afterwards!";
    EXPECT_TRUE(told);
  }
  EXPECT_EQ(dir.read("backup/DF041226.017"), kData);
  EXPECT_FALSE(dir.exists("veruzudive.log")) << errorLog();
}

TEST_F(CopyBestandenTest, AFailedSessionStillCatchesUpItsLocation) {
  dir.write("data/LOC/DF011226.017", "missed");
  // Called on its own, CatchUpBackups copies the location's missing backups.
  CatchUpBackups(app);
  EXPECT_EQ(dir.read("backup/DF011226.017"), "missed");

  // A session that broke off before it had its folder copies nothing.
  app.locationFolder.clear();
  dir.write("data/LOC/DF021226.017", "later");
  CatchUpBackups(app);
  EXPECT_FALSE(dir.exists("backup/DF021226.017"));
}

TEST_F(CopyBestandenTest, AnEmptyFileListEndsQuietly) {
  // With no rows, no session entries or status appear, yet the backup folder is still made.
  copyReceivedFiles(app);
  EXPECT_TRUE(app.sessionLogEntries.empty());
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(dir.exists("backup"));
}

}  // namespace
}  // namespace vz::test
