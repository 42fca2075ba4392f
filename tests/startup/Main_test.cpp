/*
 * Drives the start-up routine Main from start to finish against a FakeHost, a link that reports a
 * fixed version and a RecordingShell that logs each window request by name. Each test can then
 * check the order of splash and main-window requests together with the settings read, the message
 * boxes, the error lines and the exit code the host records. The MainTest fixture writes a program
 * folder with two locations and points the App at it before every test. Tests then remove or
 * damage its ini files to reach the first-start, unattended-failure and partly-read paths.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/App.h"
#include "startup/Main.h"
#include "startup/Splash.h"
#include "support/ConfigFiles.h"
#include "support/FakeHost.h"
#include "support/NullLink.h"
#include "ui/MainWindow.h"
#include "ui/SettingsDialog.h"

namespace vz::test {
namespace {

// Records what start-up asks of the windowing side, in order.
class RecordingShell : public WindowShell {
 public:
  // One entry per shell request, in the order Main makes them; tests compare the whole vector, so
  // an added, missing or reordered request fails them.
  std::vector<std::string> calls;
  // One string per splash shown, joining the version caption, both product-name captions and the
  // link version with "|" so that one comparison checks all four.
  std::vector<std::string> splashVersions;
  MainWindow* shown = nullptr;

  void showSplash(Splash& s) override {
    calls.push_back("showSplash");
    splashVersions.push_back(s.version.caption + "|" + s.productName[0].caption + "|" +
                             s.productName[1].caption + "|" + s.linkVersion.caption);
  }
  void closeSplash(Splash&) override { calls.push_back("closeSplash"); }
  void showMainWindow(MainWindow& w) override {
    calls.push_back("showMainWindow");
    // Overwritten on every call, so after a restart it points at the newest window.
    shown = &w;
  }
  void closeMainWindow(MainWindow&) override { calls.push_back("closeMainWindow"); }
};

// Gives the splash a known, non-empty link version, the last field of each splashVersions entry.
class LinkWithVersion : public NullLink {
 public:
  std::string version() override { return "2.7.1"; }
};

class MainTest : public testing::Test {
 protected:
  // Runs before every test: a folder with two locations, the exe name that the product captions
  // and the messages repeat, and the recording shell as the App's window side.
  MainTest() {
    folder.write({{"North", "N1"}, {"South", "S2"}});
    app.programFolder = folder.dir.path();
    app.exeName = "veruzudive";
    app.shell = &shell;
  }

  ProgramFolder folder;
  FakeHost host;
  LinkWithVersion link;
  // Declared after host and link because App takes both at construction and members are built in
  // declaration order.
  App app{host, link};
  RecordingShell shell;
};

TEST_F(MainTest, StartsWithSplashWaitsOneSecondAndShowsTheLoadedMainWindow) {
  // Lower case still sets both modes: the parser skips each field's first character and matches
  // the letter in any case.
  app.commandLine = "/a /s";
  Main(app);

  EXPECT_EQ(shell.calls, (std::vector<std::string>{"showSplash", "closeSplash", "showMainWindow"}));
  EXPECT_EQ(shell.splashVersions.at(0), "4.2.9|veruzudive|veruzudive|2.7.1");
  // A full second here; only a start close to midnight shortens the wait, as
  // TheStartWaitEndsAtMidnight shows.
  EXPECT_DOUBLE_EQ(host.waitedSeconds, 1.0);
  EXPECT_TRUE(app.autoMode);
  EXPECT_TRUE(app.serviceMode);
  ASSERT_NE(shell.shown, nullptr);
  EXPECT_EQ(shell.shown, shell.mainWindow());
  // One row per location the fixture wrote.
  EXPECT_EQ((*shell.mainWindow()).locationList.rowCount(), 2);
  EXPECT_EQ(app.settings.dataFolder, folder.data());
  EXPECT_FALSE(host.ending());
}

TEST_F(MainTest, RestartResetsTheFlagsReadsTheCommandLineAgainAndKeepsTheDirectoryMask) {
  app.commandLine = "/D:\\vrq_data\\d04*.bak";
  Main(app);
  EXPECT_EQ(app.directoryMask, "\\VRQ_DATA\\D04*.BAK");
  MainWindow* first = shell.mainWindow();

  // These flags must be cleared by the restart, and the empty command line means the mask checked
  // below can only be left from the first start.
  app.serviceMode = true;
  app.maskTyped = true;
  app.commandLine = "";
  Main(app);

  EXPECT_FALSE(app.serviceMode);
  EXPECT_FALSE(app.maskTyped);
  EXPECT_EQ(app.directoryMask, "\\VRQ_DATA\\D04*.BAK");
  EXPECT_NE(shell.mainWindow(), first);
  // The replaced window is still alive: its handler may be on the stack.
  EXPECT_EQ(shell.retiredMainWindow(), first);
  // Three requests per start (splash shown, splash closed, main window shown), so two starts make
  // six with no closeMainWindow between them.
  EXPECT_EQ(shell.calls.size(), 6u);
}

TEST_F(MainTest, MissingSettingsFileIsToldEvenInAutomaticModeAndEndsAsAFailedStart) {
  // A settings file without the expected section is treated as missing and reported with the same
  // "not found" box, even with /A.
  folder.dir.write("VERuzudive.ini", "[something else]\r\n");
  app.commandLine = "/A";
  Main(app);

  // The reader tells about the damaged file; start-up then says it cannot go on.
  ASSERT_FALSE(host.boxes.empty());
  EXPECT_EQ(host.boxes.back().text, "VERuzudive.ini not found!");
  EXPECT_EQ(host.boxes.back().buttons, MsgButtons::Ok);
  // Exit code 1 marks the failed start: only the splash pair is requested and no main window is
  // kept.
  EXPECT_EQ(host.exitCode, 1);
  EXPECT_EQ(shell.mainWindow(), nullptr);
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"showSplash", "closeSplash"}));
}

TEST_F(MainTest, AFirstStartInAWindowWritesDefaultsTellsAndOpensTheSystemConfiguration) {
  // With both ini files gone and no /A, this is a first start in a window, which may write
  // defaults and open the dialog.
  std::filesystem::remove(folder.dir.file("VERuzudive.ini"));
  std::filesystem::remove(folder.dir.file("DODuveda.ini"));
  int settingsDialogs = 0;
  // Called for each modal window the host shows; only the settings dialog may appear, and it must
  // appear exactly once.
  host.onShowModal = [&](ModalWindow& w) {
    EXPECT_NE(dynamic_cast<SettingsDialog*>(&w), nullptr);
    ++settingsDialogs;
  };
  Main(app);

  const std::string folderPath = folder.dir.path();
  // Defaults are written with CRLF line ends, and the data and backup paths lie under the program
  // folder, each with a trailing slash.
  EXPECT_EQ(folder.dir.read("VERuzudive.ini"),
            "[VERuzudive Instellingen]\r\nDATAPATH=" + folderPath + "/data/\r\nBACKUPDATAPATH=" + folderPath +
                "/backup/\r\nDIALNUMBER-PREFIX=\r\nREPEATCOUNTS=1\r\nLANGUAGE=UK\r\nREDIAL=1\r\n"
                "ANALYSE=0\r\nSPEAKERVOL=0\r\nBLACKLISTRESET=\r\nSMTPServer=\r\nSMTPID=\r\nSMTPWW=\r\n"
                "SMTPFROM=\r\nSMTPSUBJECT=\r\nSTALEDAYS=2\r\nALERTADDRESS=\r\nLINES=1\r\nSTATUSDIR=status\r\n"
                "PROMETHEUSDIR=\r\nKEEPDAYS=0\r\nRETRYROUNDS=0\r\nRETRYWAIT=5\r\nWINDOW=\r\n");
  EXPECT_TRUE(std::filesystem::is_directory(folder.data()));
  EXPECT_TRUE(std::filesystem::is_directory(folder.backup()));
  EXPECT_EQ(settingsDialogs, 1);
  // Told once what was made, once how to add a location; the restart after the dialog
  // repeats neither.
  ASSERT_EQ(host.boxTexts().size(), 2u) << testing::PrintToString(host.boxTexts());
  EXPECT_NE(host.boxTexts()[0].find(folder.dir.file("VERuzudive.ini")), std::string::npos)
      << host.boxTexts()[0];
  EXPECT_NE(host.boxTexts()[0].find(folderPath + "/data"), std::string::npos);
  EXPECT_EQ(host.boxTexts()[1],
            "There are no locations yet. Choose Location Configuration on the toolbar, then New, to add a "
            "location.");
  // The dialog leads to a restart: the first main window is closed, then a second splash and main
  // window follow, seven requests in all.
  EXPECT_EQ(shell.calls,
            (std::vector<std::string>{"showSplash", "closeSplash", "showMainWindow", "closeMainWindow",
                                      "showSplash", "closeSplash", "showMainWindow"}));
  EXPECT_EQ(app.settings.dataFolder, folder.data());
  EXPECT_EQ(app.settings.language, "UK");
  EXPECT_FALSE(host.ending());
}

TEST_F(MainTest, AnUnattendedRunWithoutSettingsEndsAndSaysHowToMakeThem) {
  std::filesystem::remove(folder.dir.file("VERuzudive.ini"));
  // /A alone makes the run unattended: no dialog, no box and no defaults file, only one error
  // line.
  app.commandLine = "/A";
  Main(app);

  EXPECT_EQ(host.exitCode, 1);
  EXPECT_EQ(shell.mainWindow(), nullptr);
  EXPECT_FALSE(folder.dir.exists("VERuzudive.ini"));
  EXPECT_TRUE(host.boxes.empty());
  ASSERT_EQ(host.errorLines.size(), 1u);
  const std::string& line = host.errorLines[0];
  EXPECT_NE(line.find(folder.dir.file("VERuzudive.ini") + " not found"), std::string::npos) << line;
  EXPECT_NE(line.find("Start veruzudive once in a window"), std::string::npos) << line;
  EXPECT_NE(line.find("user guide"), std::string::npos) << line;
  // The same line that goes to the host's error output is also appended to veruzudive.log in the
  // program folder.
  EXPECT_NE(folder.dir.read("veruzudive.log").find(line), std::string::npos);
}

TEST_F(MainTest, AListReadInPartIsToldOnceWithLineCountAndTheKeptCopy) {
  std::string damaged = test::locationsIni({{"North", "N1"}, {"South", "S2"}});
  // Finds the second [Locatie] header and inserts "broken" before it, so the first location reads
  // whole and the second is lost.
  const size_t second = damaged.find("[Locatie]", damaged.find("[Locatie]") + 1);
  damaged.insert(second, "broken\r\n");
  const int brokenLine = static_cast<int>(std::count(damaged.begin(), damaged.begin() + second, '\n')) + 1;
  folder.dir.write("DODuveda.ini", damaged);
  Main(app);

  ASSERT_EQ(host.boxTexts().size(), 1u) << testing::PrintToString(host.boxTexts());
  ASSERT_NE(shell.mainWindow(), nullptr);
  const std::string box = host.boxTexts()[0];
  EXPECT_NE(box.find("DODuveda.ini was read only in part"), std::string::npos) << box;
  EXPECT_NE(box.find("DODuveda.ini line " + std::to_string(brokenLine) + ": entry without"),
            std::string::npos)
      << box;
  EXPECT_NE(box.find("Locations read: 1"), std::string::npos) << box;
  const std::string keptAs = "kept as " + folder.dir.file("DODuveda.20261211-1030");
  const size_t at = box.find(keptAs);
  ASSERT_NE(at, std::string::npos) << box;
  // Cuts from the start of the kept file name to the end of the box, so the name must be the box's
  // last text and end in ".damaged".
  const std::string kept = box.substr(at + keptAs.size() - std::string("DODuveda.20261211-1030").size());
  EXPECT_EQ(kept.substr(kept.size() - 8), ".damaged");
  EXPECT_EQ(folder.dir.read(kept), damaged);
  EXPECT_EQ((*shell.mainWindow()).locationList.rowCount(), 1);

  (*shell.mainWindow()).loadLocations();
  // Loading the list again must not raise a second box for the same damage.
  EXPECT_EQ(host.boxTexts().size(), 1u) << "told once";
}

// Settings read only in part fail an unattended run; a file an editor saved as UTF-16 is
// read as it is meant.
TEST_F(MainTest, SettingsReadInPartFailTheRunAndAUtf16FileIsRead) {
  const std::string whole = settingsIni(folder.data(), folder.backup(), "NL");
  // UTF-16 little-endian: the FF FE mark, then each byte followed by a zero byte; this reproduces
  // the text only while it is ASCII.
  std::string utf16 = "\xFF\xFE";
  for (char c : whole) {
    utf16 += c;
    utf16 += '\0';
  }
  struct Case {
    const char* what;
    std::string file;
    int exitCode;
    std::vector<std::string> lines;
  };
  // The appended "SMTPSU\x01" line has no "=": settings are still read, but after activation the
  // unattended run exits with 3 and logs the damage twice.
  const Case cases[] = {
      {"whole", whole, 0, {}},
      {"UTF-16 with its mark", utf16, 0, {}},
      {"a damaged last line",
       whole + "SMTPSU\x01",
       3,
       {"MainConnect.ReadConnectINI  VERuzudive.ini line 16: entry without \"=\"",
        "VERuzudive.ini: VERuzudive.ini line 16: entry without \"=\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh host, link, App and shell per case, so exit codes and error lines never carry over;
    // only the ini file in the shared folder is rewritten.
    FakeHost h;
    LinkWithVersion l;
    App a{h, l};
    RecordingShell sh;
    a.programFolder = folder.dir.path();
    a.exeName = "veruzudive";
    a.shell = &sh;
    a.commandLine = "/A";
    folder.dir.write("VERuzudive.ini", c.file);
    Main(a);
    ASSERT_NE(sh.mainWindow(), nullptr);
    EXPECT_EQ(a.settings.dataFolder, folder.data());
    EXPECT_EQ(a.settings.language, "NL");
    (*sh.mainWindow()).activate();
    EXPECT_EQ(h.exitCode, c.exitCode);
    EXPECT_EQ(h.errorLines, c.lines);
  }
}

TEST_F(MainTest, TheStartWaitEndsAtMidnight) {
  // 400 ms before midnight, so the one-second start wait is cut to 1.000 − 0.600 = 0.4 s.
  host.clock = DateTime{2026, 12, 31, 23, 59, 59, 600};
  Main(app);
  EXPECT_NEAR(host.waitedSeconds, 0.4, 1e-9);
  EXPECT_NE(shell.mainWindow(), nullptr);
}

TEST_F(MainTest, SplashClosesOnItsTimerAClickOrAKey) {
  Splash splash;
  splash.load(app);
  // Without a click or a key, the splash closes itself after 3000 ms.
  EXPECT_EQ(splash.closeAfterMs, 3000);
  EXPECT_EQ(splash.versionCaption.caption, "Application Version:");
  EXPECT_EQ(splash.linkVersionCaption.caption, "DLL Version:");
  // Pointers to the three close methods; closed is reset before each, so each method must set it
  // on its own.
  for (void (Splash::*close)() : {&Splash::closeOnTimer, &Splash::closeOnClick, &Splash::closeOnKey}) {
    splash.closed = false;
    (splash.*close)();
    EXPECT_TRUE(splash.closed);
  }
}

}  // namespace
}  // namespace vz::test
