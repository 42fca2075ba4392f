/*
 * Tests that MainWindow::showTexts and chooseLanguage set each caption, column header, width and
 * alignment from the language code in app.settings. Each case rebuilds the window through the
 * fixture, which stores the code first and then calls showTexts. The kLanguages table holds the
 * expected texts for the five known codes, and any other code must give the English ("UK") texts.
 * Further tests check how chooseLanguage treats toolbar tooltips, and that rows, ticks and cell
 * texts survive a language switch while the list's revision still moves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/App.h"
#include "support/FakeHost.h"
#include "support/NullLink.h"
#include "ui/MainWindow.h"

namespace vz::test {
namespace {

// Collects the header texts in column order, so one EXPECT_EQ can compare a whole header row and
// report every mismatch at once.
std::vector<std::string> headers(const ListView& list) {
  std::vector<std::string> out;
  for (const auto& c : list.columns) out.push_back(c.header);
  return out;
}

// Same as headers but for widths; a width of 0 is how a hidden column shows up here.
std::vector<int> widths(const ListView& list) {
  std::vector<int> out;
  for (const auto& c : list.columns) out.push_back(c.width);
  return out;
}

class MainWindowTexts : public testing::Test {
 protected:
  // The language is stored before the window is built because showTexts reads it from
  // app.settings. Assigning m_window destroys the previous window, so a reference returned by an
  // earlier call must not be used after the next call.
  MainWindow& window(const std::string& language) {
    app.settings.language = language;
    m_window = std::make_unique<MainWindow>(app);
    m_window->showTexts();
    return *m_window;
  }

  FakeHost host;
  NullLink link;
  // Members are initialised in declaration order, so host and link must stay declared above app,
  // which is built from them.
  App app{host, link};
  std::unique_ptr<MainWindow> m_window;
};

// One language's expected texts: the location and file vectors hold nine headers each and the log
// two, all in column order.
struct LanguageCase {
  std::string code;
  std::vector<std::string> pages;
  std::vector<std::string> locationHeaders;
  std::vector<std::string> files;
  std::vector<std::string> log;
  std::string fileFrame, start, close, loggerClock, keepLoggerNames;
};

// Shared because the UK row and the fallback test both compare against it; FR also reuses
// kUkFiles.
const std::vector<std::string> kUkLocation = {"Location", "Number",  "TimeSync", "Files", "OK",
                                              "Failed",   "# Calls", "-",        "Result"};
const std::vector<std::string> kUkFiles = {"Filename", "Save as",    "Received",   "DB import", "Time",
                                           "Size",     "TX Packeds", "RX Packeds", "FTP"};

// FR is mostly English: only its page captions and the last location header ("Résultat") differ
// from UK.
const LanguageCase kLanguages[] = {
    {"NL",
     {"Algemeen", " Logfile ", "Service", "Overzicht"},
     {"Lokatie", "Nummer", "Tijdsync", "Bestanden", "OK", "Mislukt", "# Bellen", "-", "Resultaat"},
     {"Filenaam", "Opgeslagen als", "Ontvangen", "Ge-importeerd", "Tijd", "Grootte", "Pakket Uit",
      "Pakket In", "FTP"},
     {"Tijdstip", "Omschrijving"},
     "Bestanden",
     "Start",
     "Sluiten",
     "Tijd Logger:",
     "Geen DF files van maken!"},
    {"UK",
     {"General", "VERuzudive Logfile", "Eventfile (Logger)", "Overview"},
     kUkLocation,
     kUkFiles,
     {"TimeStamp", "Memo"},
     "Files",
     "Start",
     "Close",
     "Logger Time:",
     "No translate to DF file!"},
    {"DL",
     {"Algemein", "Event datenblock", "Service", "Übersicht"},
     {"Ablageort", "Nummer", "Zeitsync", "Datenblock", "OK", "Fehler", "# Anrufen", "-", "Ergebnis"},
     {"Daten name", "Ablegen als", "Empfang", "Importeert", "Zeit", "Umfang", "Blocks aus", "Blocks ein",
      "FTP"},
     {"Zeit", "Umschreibung"},
     "Datenblocks",
     "Anfang",
     "Schließen",
     "Zeit Logger:",
     "Kein DF datenblocks ablegen!"},
    {"FR",
     {"General", "Eventfile", "Service", "Vue d'ensemble"},
     {"Location", "Number", "TimeSync", "Files", "OK", "Failed", "# Calls", "-", "Résultat"},
     kUkFiles,
     {"TimeStamp", "Memo"},
     "Files",
     "Start",
     "Close",
     "Logger Time:",
     "No translate to DF file!"},
    {"IT",
     {"Generalità", "Lima di evento", "Service", "Panoramica"},
     {"Posizione", "Numero", "Tempo Sin", "Lime", "OK", "Falso", "# Chiamate", "-", "Risultato"},
     {"LimeNome", "Risparmi As", "Ricevuto", "DB importazione", "Tempo", "Formato", "TX Imballato",
      "RX Imballato", "FTP"},
     {"Bollo Di Tempo", "Appunto"},
     "Lima",
     "Cominci",
     "Fin",
     "Registratore  Tempo:",
     "Nessun traduca alla lima di DF!"},
};

TEST_F(MainWindowTexts, EveryLanguageSetsItsCaptionsAndColumnHeaders) {
  for (const LanguageCase& c : kLanguages) {
    // Every failure is tagged with the language code, because one test body walks all five cases.
    SCOPED_TRACE(c.code);
    MainWindow& f = window(c.code);
    // Copied into a std::vector through begin/end, so the comparison works whatever container
    // pageCaptions uses.
    EXPECT_EQ(std::vector<std::string>(f.pageCaptions.begin(), f.pageCaptions.end()), c.pages);
    EXPECT_EQ(headers(f.locationList), c.locationHeaders);
    EXPECT_EQ(headers(f.fileList), c.files);
    EXPECT_EQ(headers(f.runLog), c.log);
    EXPECT_EQ(f.fileFrame.caption, c.fileFrame);
    EXPECT_EQ(f.startButton.caption, c.start);
    EXPECT_EQ(f.closeButton.caption, c.close);
    EXPECT_EQ(f.loggerClockLabel.caption, c.loggerClock);
    EXPECT_EQ(f.keepLoggerNames.caption, c.keepLoggerNames);
    // The import column is hidden in every language.
    EXPECT_EQ(f.fileList.columns.at(3).width, 0);
    // The run log widths are 1500 and 6000 whatever the language.
    EXPECT_EQ(widths(f.runLog), (std::vector<int>{1500, 6000}));
  }
}

// The codes are matched exactly: "nl" is lower-case and "EN" is not a known code, so both fall
// back to English, as do the empty and unknown codes.
TEST_F(MainWindowTexts, UnknownOrEmptyCodesReadAsEnglish) {
  for (const std::string code : {"", "XX", "nl", "EN"}) {
    SCOPED_TRACE(code);
    MainWindow& f = window(code);
    EXPECT_EQ(headers(f.locationList), kUkLocation);
    EXPECT_EQ(f.pageCaptions[0], "General");
    // logLocationLabel is not in the LanguageCase table, so its English caption is checked only
    // here.
    EXPECT_EQ(f.logLocationLabel.caption, "Location:");
  }
}

// FR swaps the widths of location columns 3 and 4: the other languages have 750 then 500, French
// has 500 then 750. Every other column matches.
TEST_F(MainWindowTexts, ColumnWidthsAndAlignmentWithTheFrenchExceptions) {
  const std::vector<int> locationHeaders = {2200, 1300, 850, 750, 500, 750, 850, 300, 2000};
  const std::vector<int> french = {2200, 1300, 850, 500, 750, 750, 850, 300, 2000};
  EXPECT_EQ(widths(window("UK").locationList), locationHeaders);
  EXPECT_EQ(widths(window("DL").locationList), locationHeaders);
  EXPECT_EQ(widths(window("FR").locationList), french);
  // In French, column 3 of the file list also has width 0, the same hidden import column as in the
  // other languages.
  EXPECT_EQ(widths(window("FR").fileList),
            (std::vector<int>{1500, 1600, 1100, 0, 1400, 1000, 1000, 900, 600}));

  MainWindow& f = window("NL");
  // Only the first eight location columns are checked; the ninth, "Result", is left unasserted.
  const std::vector<Align> locationAligns = {Align::Left,  Align::Left,  Align::Left,  Align::Right,
                                             Align::Right, Align::Right, Align::Right, Align::Right};
  for (size_t i = 0; i < locationAligns.size(); ++i)
    EXPECT_EQ(f.locationList.columns[i].align, locationAligns[i]) << i;
  EXPECT_EQ(f.fileList.columns[2].align, Align::Centre);
  EXPECT_EQ(f.fileList.columns[3].align, Align::Centre);
  EXPECT_EQ(f.fileList.columns[4].align, Align::Right);
  EXPECT_EQ(f.fileList.columns[1].align, Align::Left);
}

// In NL the settings tooltip is English. After switching to DL, six tooltips and the access label
// are German, while Help stays "Help". Switching back to NL updates the frame caption and the log
// headers, but the German tooltips and access label remain. So chooseLanguage("NL") does not
// rewrite them.
TEST_F(MainWindowTexts, GermanTooltipsAndAccessLabelStayAfterSwitchingAway) {
  MainWindow& f = window("NL");
  EXPECT_EQ(f.toolbar.find("Instellingen")->toolTip, "System configuration");
  EXPECT_EQ(f.accessTimeLabel.caption, "TransitionTime:");

  f.chooseLanguage("DL");
  const std::vector<std::pair<std::string, std::string>> german = {{"Instellingen", "Systemkonfiguration"},
                                                                   {"Lokaties", "Ablageortkonfiguration"},
                                                                   {"Print", "Drucken"},
                                                                   {"Taal", "Sprache"},
                                                                   {"Info", "über"},
                                                                   {"SessionLog", "Session übersicht"}};
  for (const auto& [key, tip] : german) EXPECT_EQ(f.toolbar.find(key)->toolTip, tip) << key;
  EXPECT_EQ(f.toolbar.find("Help")->toolTip, "Help");
  EXPECT_EQ(f.accessTimeLabel.caption, "ÜbergangscZeit");

  f.chooseLanguage("NL");
  EXPECT_EQ(f.locationFrame.caption, "Lokatie");
  EXPECT_EQ(headers(f.runLog), (std::vector<std::string>{"Tijdstip", "Omschrijving"}));
  for (const auto& [key, tip] : german) EXPECT_EQ(f.toolbar.find(key)->toolTip, tip) << key;
  EXPECT_EQ(f.accessTimeLabel.caption, "ÜbergangscZeit");
}

TEST_F(MainWindowTexts, ShowTextsKeepsRowsTicksAndCellTexts) {
  MainWindow& f = window("UK");
  f.locationList.addRow("North (N1)");
  f.locationList.setCell(1, 3, " No");
  f.locationList.setChecked(1, true);
  f.fileList.addRow("D0401.VRQ");
  f.fileList.setCell(1, 2, "Failed");
  // The revision is read before the switch, so the test can show that the header change alone
  // bumps it.
  const uint64_t before = f.locationList.revision();

  // Rows are 1-based here: the first addRow creates row 1.
  f.chooseLanguage("IT");

  EXPECT_EQ(f.locationList.rowCount(), 1);
  EXPECT_TRUE(f.locationList.checked(1));
  EXPECT_EQ(f.locationList.cell(1, 3), " No");
  // Cell text written by code is not translated, so "Failed" stays English under IT.
  EXPECT_EQ(f.fileList.cell(1, 2), "Failed");  // written text keeps its wording
  EXPECT_EQ(headers(f.locationList)[0], "Posizione");
  EXPECT_GT(f.locationList.revision(), before);  // a view sees that the headers changed
}

}  // namespace
}  // namespace vz::test
