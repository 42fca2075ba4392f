/*
 * Exercises SessionLogViewer on session log files written into a temporary data folder. The
 * fixture puts the program folder under prog, so the error log can be read back, and the data
 * folder under data, whose SesLog subfolder the viewer lists. Tests cover which names the listing
 * accepts, stepping with the four buttons and the beeps at the ends, and how each entry line
 * becomes a row with an icon. They also cover missing and unreadable files, choices made through
 * the replaceable openFileDialog, translated captions, closing, and the modal toolbar command.
 */
#include "ui/SessionLogViewer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/App.h"
#include "support/FakeHost.h"
#include "support/NullLink.h"
#include "support/TempDir.h"
#include "ui/WindowCommands.h"

namespace vz {
namespace {

// Header line used by the tests that check the header shown; logFile adds the blank line after it.
const std::string kHeader = "Sessionlog VERuzudive Date: 11-12-2026 Time: 10:30:00   V:4.2.9";

// Header, CRLF, an empty CRLF line, then the entries exactly as given.
std::string logFile(const std::string& header, const std::string& entries) {
  return header + "\r\n\r\n" + entries;
}

class SessionLogViewerTest : public ::testing::Test {
 protected:
  SessionLogViewerTest() : app(host, link) {
    // The program folder is created up front because errorLog reads the log file from it. The data
    // folder keeps its trailing slash.
    app.programFolder = dir.path() + "/prog";
    std::filesystem::create_directories(app.programFolder);
    app.settings.dataFolder = dir.path() + "/data/";
    app.settings.language = "UK";
  }

  // currentFolder is compared with this path, which has no trailing slash.
  std::string sesLog() const { return dir.path() + "/data/SesLog"; }

  void writeLog(const std::string& folder, const std::string& name, const std::string& content) {
    std::filesystem::create_directories(folder);
    test::writeBytes(folder + "/" + name, content);
  }

  // Three logs, the newest with a lower-case name, and files the pattern must pass by.
  void writeThreeLogs() {
    writeLog(sesLog(), "SL261209080000.LOG", logFile("first", "1  a\r\n"));
    writeLog(sesLog(), "SL261210080000.LOG", logFile("second", "1  b\r\n"));
    writeLog(sesLog(), "sl261211080000.log", logFile("third", "1  c\r\n"));
    // A .TXT extension, an XL prefix and a folder named like a log all fail the pattern, leaving
    // three listed names. The lower-case sl...log shows that case does not matter.
    writeLog(sesLog(), "SL261212080000.TXT", "not a log");
    writeLog(sesLog(), "XL261213080000.LOG", "not a log");
    std::filesystem::create_directories(sesLog() + "/SL261214080000.LOG");  // a folder
  }

  std::string errorLog() const { return test::readBytes(app.programFolder + "/veruzudive.log"); }

  test::TempDir dir;
  test::FakeHost host;
  test::NullLink link;
  App app;
};

// load lists the matching files and opens the last one, the lower-case third. Next on the newest
// and Previous on the oldest beep and stay put, while First and Last never beep.
TEST_F(SessionLogViewerTest, OpensOnTheNewestAndStepsThroughTheFolder) {
  writeThreeLogs();
  SessionLogViewer viewer(app);
  viewer.load();

  // The list holds bare names; the folder they are in comes from currentFolder.
  EXPECT_EQ(viewer.fileList(),
            (std::vector<std::string>{"SL261209080000.LOG", "SL261210080000.LOG", "sl261211080000.log"}));
  EXPECT_EQ(viewer.currentFolder(), sesLog());
  EXPECT_EQ(viewer.fileName.text, sesLog() + "/sl261211080000.log");
  EXPECT_EQ(viewer.header.text, "third");
  EXPECT_TRUE(viewer.previousButton.enabled && viewer.firstButton.enabled && viewer.nextButton.enabled &&
              viewer.lastButton.enabled);

  // Each step: the button, then the header shown and the beeps so far.
  struct Step {
    // A pointer to one of the viewer's step methods, called through (viewer.*s.click)().
    void (SessionLogViewer::*click)();
    const char* name;
    int beeps;
  };
  const Step steps[] = {
      {&SessionLogViewer::showNext, "third", 1},       // already the newest
      {&SessionLogViewer::showPrevious, "second", 1},  //
      {&SessionLogViewer::showPrevious, "first", 1},   //
      {&SessionLogViewer::showPrevious, "first", 2},   // already the oldest
      {&SessionLogViewer::showLast, "third", 2},       // ">>" never beeps
      {&SessionLogViewer::showLast, "third", 2},       //
      {&SessionLogViewer::showFirst, "first", 2},      // "<<" neither
      {&SessionLogViewer::showFirst, "first", 2},      //
      {&SessionLogViewer::showNext, "second", 2},      //
  };
  // host.beeps is a running total, so each step lists the count after that click, ending at two.
  for (const Step& s : steps) {
    (viewer.*s.click)();
    EXPECT_EQ(viewer.header.text, s.name);
    EXPECT_EQ(host.beeps, s.beeps) << "after showing " << s.name;
  }
  // The final Next from the first file leaves the second shown, by its full path.
  EXPECT_EQ(viewer.fileName.text, sesLog() + "/SL261210080000.LOG");
  EXPECT_EQ(errorLog(), "");
}

// Each entry starts with a code, and the row's icon is that code plus one. As these cases show,
// the text is what remains after the code and two more characters. So "0   Start..." keeps one
// leading space, a bare "1" gives an empty text, and code 7 becomes icon 8. A blank line and a
// line starting with letters give no row, which turns eleven lines into nine rows.
TEST_F(SessionLogViewerTest, EntriesBecomeRowsWithSymbolCodePlusOne) {
  writeLog(sesLog(), "SL261211103000.LOG",
           logFile(kHeader,
                   "0   Start session: Dam\r\n"
                   "1  DF1.DAT    TS: 4  TR: 96  CI: 10  CO: 12\r\n"
                   "2  DF2.DAT    Channels with 0 Counts: 3,4\r\n"
                   "3  DF3.DAT    TS: 4  TR: 96  CI: 0  CO: 2\r\n"
                   "0   Close session: Dam\r\n"
                   "0   \r\n"
                   "\r\n"
                   "7  unknown code\r\n"
                   "ab not a code\r\n"
                   "1\r\n"
                   "2  Br\xfc"
                   "cke  file empty!\r\n"));
  SessionLogViewer viewer(app);
  viewer.load();
  EXPECT_EQ(viewer.header.text, kHeader);
  const std::vector<std::pair<std::string, int>> expected = {
      {" Start session: Dam", 1},
      {"DF1.DAT    TS: 4  TR: 96  CI: 10  CO: 12", 2},
      {"DF2.DAT    Channels with 0 Counts: 3,4", 3},
      {"DF3.DAT    TS: 4  TR: 96  CI: 0  CO: 2", 4},
      {" Close session: Dam", 1},
      {" ", 1},
      {"unknown code", 8},  // kept, without a symbol
      {"", 2},
      {"Brücke  file empty!", 3},
  };
  ASSERT_EQ(viewer.entries.rowCount(), static_cast<int>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    // Rows are numbered from 1.
    EXPECT_EQ(viewer.entries.row(static_cast<int>(i) + 1).text(), expected[i].first);
    EXPECT_EQ(viewer.entries.row(static_cast<int>(i) + 1).icon, expected[i].second);
  }
  // symbolMark returns null for icons that have no mark, such as 8.
  EXPECT_EQ(SessionLogViewer::symbolMark(1), std::string("-"));
  EXPECT_EQ(SessionLogViewer::symbolMark(4), std::string("?"));
  EXPECT_EQ(SessionLogViewer::symbolMark(8), nullptr);
}

// An empty entries part after the blank line gives no rows, but the header is still shown.
TEST_F(SessionLogViewerTest, HeaderOnlyFileShowsItsHeaderAndNoRows) {
  writeLog(sesLog(), "SL261211103000.LOG", logFile(kHeader, ""));
  SessionLogViewer viewer(app);
  viewer.load();
  EXPECT_EQ(viewer.header.text, kHeader);
  EXPECT_EQ(viewer.entries.rowCount(), 0);
}

// Without a SesLog folder nothing is listed. The step buttons stay disabled, First changes
// nothing, and neither a box nor a log line appears.
TEST_F(SessionLogViewerTest, NoSessionLogFolderLeavesTheStepButtonsDisabled) {
  SessionLogViewer viewer(app);
  viewer.load();
  EXPECT_FALSE(viewer.previousButton.enabled || viewer.firstButton.enabled || viewer.nextButton.enabled ||
               viewer.lastButton.enabled);
  EXPECT_EQ(viewer.fileName.text, "");
  EXPECT_EQ(viewer.entries.rowCount(), 0);
  viewer.showFirst();
  EXPECT_EQ(viewer.fileName.text, "");
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_EQ(errorLog(), "");
}

// A file that cannot be opened clears header and rows, logs the system's error text under
// FrmSessionLog.ReadSessionLog, and shows one box. A path with a wildcard is refused before
// reading: the file name is cleared and no second box appears.
TEST_F(SessionLogViewerTest, UnreadableFileIsLoggedAndEmptiesTheView) {
  writeLog(sesLog(), "SL261211103000.LOG", logFile(kHeader, "1  a\r\n"));
  SessionLogViewer viewer(app);
  viewer.load();
  ASSERT_EQ(viewer.entries.rowCount(), 1);
  viewer.showFile(sesLog() + "/SL000000000000.LOG");
  EXPECT_EQ(viewer.header.text, "");
  EXPECT_EQ(viewer.entries.rowCount(), 0);
  EXPECT_NE(errorLog().find("FrmSessionLog.ReadSessionLog  No such file or directory\r\n"), std::string::npos)
      << errorLog();
  ASSERT_EQ(host.boxTexts().size(), 1u);

  viewer.showFile(sesLog() + "/SL*.log");  // a mask is no file
  EXPECT_EQ(viewer.fileName.text, "");
  EXPECT_EQ(host.boxTexts().size(), 1u);
}

// The lambda records the preset path and filter it is given. Its empty answer is taken as Cancel,
// which clears the view without a box or a log line. The preset joins the current folder with
// SL*.log.
TEST_F(SessionLogViewerTest, CancelledOpenDialogEmptiesTheViewWithoutError) {
  writeThreeLogs();
  SessionLogViewer viewer(app);
  viewer.load();
  std::string preset, filter;
  viewer.openFileDialog = [&](const std::string& p, const std::string& f) {
    preset = p;
    filter = f;
    return std::string();
  };
  viewer.openFile();
  EXPECT_EQ(preset, sesLog() + "/SL*.log");
  EXPECT_EQ(filter, "(SL*.LOG)|SL*.LOG");
  EXPECT_EQ(viewer.fileName.text, "");
  EXPECT_EQ(viewer.header.text, "");
  EXPECT_EQ(viewer.entries.rowCount(), 0);
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_EQ(errorLog(), "");
}

// With no SesLog folder, openFile creates it so that the preset can point into it.
TEST_F(SessionLogViewerTest, OpenDialogMakesTheMissingFolderForItsPreset) {
  SessionLogViewer viewer(app);
  viewer.load();
  std::string preset;
  viewer.openFileDialog = [&](const std::string& p, const std::string&) {
    preset = p;
    return std::string();
  };
  viewer.openFile();
  EXPECT_EQ(preset, sesLog() + "/SL*.log");
  EXPECT_TRUE(std::filesystem::is_directory(sesLog()));
}

TEST_F(SessionLogViewerTest, OpenDialogFallsBackToTheRootWhenTheFolderCannotBeMade) {
  // A plain file named blocked stands where the data folder goes, so SesLog cannot be made under
  // it.
  test::writeBytes(dir.path() + "/blocked", "a file where the data folder should be");
  app.settings.dataFolder = dir.path() + "/blocked/";
  SessionLogViewer viewer(app);
  viewer.load();
  std::vector<std::string> presets;
  std::string answer;
  viewer.openFileDialog = [&](const std::string& p, const std::string&) {
    presets.push_back(p);
    return answer;
  };
  viewer.openFile();
  // Once at the root, the dialog starts from what it last showed.
  writeLog(dir.path() + "/elsewhere", "SL250101000000.LOG", logFile("a", ""));
  answer = dir.path() + "/elsewhere/SL250101000000.LOG";
  viewer.openFile();
  viewer.openFile();
  // Call one returns nothing, and call two is still preset at the root but returns the file; call
  // three is then preset to that file's full path.
  EXPECT_EQ(presets, (std::vector<std::string>{"/SL*.log", "/SL*.log", answer}));
  EXPECT_EQ(errorLog(), "");
}

// Opening a file through the dialog lists that file's folder instead. b is index 1 of the three,
// so current is 1 and last is 2, and the buttons then step there without beeping. The SLarchive
// path checks that only the file's own name is matched against SL*.
TEST_F(SessionLogViewerTest, FileOpenedFromAnotherFolderMakesTheButtonsWalkThatFolder) {
  writeThreeLogs();
  // A folder whose path holds "/SL" before the file's own name.
  const std::string other = dir.path() + "/SLarchive/2025";
  writeLog(other, "SL250101000000.LOG", logFile("a", ""));
  writeLog(other, "SL250102000000.LOG", logFile("b", ""));
  writeLog(other, "SL250103000000.LOG", logFile("c", ""));
  SessionLogViewer viewer(app);
  viewer.load();
  viewer.openFileDialog = [&](const std::string&, const std::string&) {
    return other + "/SL250102000000.LOG";
  };
  viewer.openFile();
  EXPECT_EQ(viewer.header.text, "b");
  EXPECT_EQ(viewer.currentFolder(), other);
  EXPECT_EQ(viewer.current(), 1);
  EXPECT_EQ(viewer.last(), 2);
  viewer.showPrevious();
  EXPECT_EQ(viewer.header.text, "a");
  viewer.showLast();
  EXPECT_EQ(viewer.fileName.text, other + "/SL250103000000.LOG");
  EXPECT_EQ(host.beeps, 0);
  EXPECT_EQ(errorLog(), "");
}

// load found no SesLog folder here, so the buttons started disabled. Opening the single file of
// another folder leaves Previous and Last disabled.
TEST_F(SessionLogViewerTest, ButtonsKeepTheStateTheyGotAtOpening) {
  const std::string other = dir.path() + "/elsewhere";
  writeLog(other, "SL250101000000.LOG", logFile("a", ""));
  SessionLogViewer viewer(app);
  viewer.load();
  viewer.openFileDialog = [&](const std::string&, const std::string&) {
    return other + "/SL250101000000.LOG";
  };
  viewer.openFile();
  EXPECT_EQ(viewer.header.text, "a");
  EXPECT_FALSE(viewer.previousButton.enabled || viewer.lastButton.enabled);
}

// A chosen file whose name does not match SL*.log is still shown, but the buttons keep walking
// SesLog. The choice is logged with its full path under FrmSessionlog.CmdOpen.Click.
TEST_F(SessionLogViewerTest, ChosenFileWithoutSessionLogNameIsShownAndLogged) {
  writeThreeLogs();
  const std::string other = dir.path() + "/elsewhere";
  writeLog(other, "notes.log", logFile("notes", "1  x\r\n"));
  SessionLogViewer viewer(app);
  viewer.load();
  viewer.openFileDialog = [&](const std::string&, const std::string&) { return other + "/notes.log"; };
  viewer.openFile();
  EXPECT_EQ(viewer.header.text, "notes");
  EXPECT_EQ(viewer.currentFolder(), sesLog());  // the buttons still walk the old folder
  EXPECT_NE(errorLog().find("FrmSessionlog.CmdOpen.Click not a session log file (SL*.log): " + other +
                            "/notes.log\r\n"),
            std::string::npos)
      << errorLog();
}

// DL, FR and IT show the English legend lines, and the empty language shows the UK texts. The
// legend frame caption and the entries column header are the same in every language.
TEST_F(SessionLogViewerTest, TextsFollowTheLanguage) {
  struct Case {
    const char* lang;
    const char* caption;
    const char* close;
    const char* print;
    const char* file;
    const char* header;
    const char* legend1;
  };
  const Case cases[] = {
      {"NL", "Sessie log Overzicht", "Sluiten", "Printen",
       "Bestand:", "Koptekst:", "TS = Totaal aantal sensorsets"},
      {"DL", "Session übersicht", "Schließen", "Drucken",
       "Datenblock:", "Schlagzeile:", "TS = Total number of sensorsets"},
      {"FR", "Vue de notation de session", "Fin", "Copie",
       "Dossier:", "Header:", "TS = Total number of sensorsets"},
      {"UK", "Session log view", "Close", "Print", "File:", "Header:", "TS = Total number of sensorsets"},
      {"IT", "Vista del ceppo di sessione", "Fine", "Stampa",
       "Lima:", "Intestazione:", "TS = Total number of sensorsets"},
      {"", "Session log view", "Close", "Print", "File:", "Header:", "TS = Total number of sensorsets"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    app.settings.language = c.lang;
    SessionLogViewer viewer(app);
    viewer.load();
    EXPECT_EQ(viewer.caption, c.caption);
    EXPECT_EQ(viewer.closeButton.caption, c.close);
    EXPECT_EQ(viewer.printButton.caption, c.print);
    EXPECT_EQ(viewer.fileNameLabel.caption, c.file);
    EXPECT_EQ(viewer.headerLabel.caption, c.header);
    EXPECT_EQ(viewer.legendLine1.caption, c.legend1);
    EXPECT_EQ(viewer.legendFrame.caption, "Legenda");
    EXPECT_EQ(viewer.entries.columns.at(0).header, "Message");
  }
  // showTexts alone sets the legend lines, without load.
  app.settings.language = "NL";
  SessionLogViewer nl(app);
  nl.showTexts();
  EXPECT_EQ(nl.legendLine4.caption, "CO = Totaal tellingen van even kolommen in databestand");
  app.settings.language = "FR";
  SessionLogViewer fr(app);
  fr.showTexts();
  EXPECT_EQ(fr.legendLine3.caption, "CI = Total counts of odd columns on datafile");
}

// close both marks the close request and calls onClose exactly once.
TEST_F(SessionLogViewerTest, CloseButtonAsksTheViewToClose) {
  SessionLogViewer viewer(app);
  int closes = 0;
  viewer.onClose = [&] { ++closes; };
  viewer.close();
  EXPECT_TRUE(viewer.closeRequested());
  EXPECT_EQ(closes, 1);
}

// onShowModal runs while the viewer is shown modally and already sees the newest file's header, so
// ShowSessionLogViewer loads the viewer before showing it.
TEST_F(SessionLogViewerTest, ToolbarCommandShowsTheLoadedViewerModally) {
  writeThreeLogs();
  std::string shownHeader;
  host.onShowModal = [&](ModalWindow& w) {
    auto* viewer = dynamic_cast<SessionLogViewer*>(&w);
    ASSERT_NE(viewer, nullptr);
    shownHeader = viewer->header.text;
  };
  ShowSessionLogViewer(app);
  EXPECT_EQ(host.modalsShown.size(), 1u);
  EXPECT_EQ(shownHeader, "third");
}

}  // namespace
}  // namespace vz
