/*
 * Tests how the main window fills its location list and tabs from app's slots and keeps file and
 * log rows for each location. Rows added to app.run.current while a tab is shown belong to that
 * location. Choosing another tab puts them aside in offDisplay and shows the rows kept for the new
 * tab, within row limits. Further tests cover finding a row by its text, toggling ticks, opening
 * the file viewer and loading the list file.
 */
#include <gtest/gtest.h>

#include <memory>

#include "base/App.h"
#include "support/FakeHost.h"
#include "support/NullLink.h"
#include "support/TempDir.h"
#include "ui/FileViewer.h"
#include "ui/MainWindow.h"

namespace vz::test {
namespace {

// Each test runs an App built on a FakeHost and a NullLink in a fresh temporary program folder, in
// UK language and manual mode.
class MainWindowLists : public ::testing::Test {
 public:
  TempDir dir;
  FakeHost host;
  NullLink link;
  App app{host, link};
  MainWindow window{app};

  MainWindowLists() {
    app.programFolder = dir.path();
    app.settings.dataFolder = dir.path() + "/data/";
    app.settings.language = "UK";
    // In manual mode the list ticks follow each slot's selected field; in automatic mode they
    // follow autoStart.
    app.autoMode = false;
  }
  MainWindow& mainWindow() { return window; }

  // Takes the slot after the current count, so the first call fills slot 1.
  LocationRecord& add(const std::string& name, const std::string& code) {
    ++app.locationCount;
    LocationRecord& l = app.location(app.locationCount);
    l.name = name;
    l.locationCode = code;
    return l;
  }
  // Rows the run adds for the location on display.
  void addFileRows(int count, const std::string& tag) {
    for (int i = 1; i <= count; ++i) {
      // Cells are the tag, c and the column number: tag a gives ac2 to ac9 for columns 2 to 9.
      auto cell = [&tag](int c) { return tag + "c" + std::to_string(c); };
      app.run.current.files.push_back(
          {tag + std::to_string(i), cell(2), cell(3), cell(4), cell(5), cell(6), cell(7), cell(8), cell(9)});
    }
  }
  void addLogRows(int count, const std::string& tag) {
    for (int i = 1; i <= count; ++i)
      app.run.current.log.push_back({"00:00:0" + tag, tag + std::to_string(i)});
  }
  std::string errorLog() const { return readBytes(dir.file("veruzudive.log")); }
};

TEST_F(MainWindowLists, LocationRowsShowNameNumberSyncAndTicks) {
  struct Case {
    std::string linkType;
    std::string number;
    std::string setClock;
    std::string syncShown;
    std::string selecteren;
    std::string autoStart;
  };
  // Link type 1 shows Direct, 3 the IP address, 0, 2 and 4 the phone number, and an empty type
  // nothing. Yes, yes, No and NO are shown as given, while Nee or an empty value show as " No"
  // with a leading space.
  const Case cases[] = {
      {"1", "Direct", "Yes", "Yes", "YES", "no"},   {"0", "0201234567", "No", "No", "no", "yes"},
      {"2", "0201234567", "Nee", " No", "Yes", ""}, {"4", "0201234567", "", " No", "", "Yes"},
      {"3", "10.0.0.9", "yes", "yes", "", ""},      {"", "", "NO", "NO", "", ""},
  };
  for (const Case& c : cases) {
    LocationRecord& l = add("Loc" + std::to_string(app.locationCount + 1), "C" + c.linkType);
    l.linkType = Choice<LinkType>::parse(c.linkType);
    l.phoneNumber = "0201234567";
    l.ipAddress = "10.0.0.9";
    l.setClock = Choice<YesNo>::parse(c.setClock);
    l.selected = Choice<YesNo>::parse(c.selecteren);
    l.autoStart = Choice<YesNo>::parse(c.autoStart);
  }
  for (const bool automatic : {false, true}) {
    app.autoMode = automatic;
    mainWindow().fillLocationList();
    ASSERT_EQ(mainWindow().locationList.rowCount(), 6);
    for (int i = 1; i <= 6; ++i) {
      const Case& c = cases[i - 1];
      SCOPED_TRACE(i);
      EXPECT_EQ(mainWindow().locationList.cell(i, 1), "Loc" + std::to_string(i) + " (C" + c.linkType + ")");
      EXPECT_EQ(mainWindow().locationList.cell(i, 2), c.number);
      EXPECT_EQ(mainWindow().locationList.cell(i, 3), c.syncShown);
      // Columns 4 to 7 start at 0 for every location.
      for (int col = 4; col <= 7; ++col) EXPECT_EQ(mainWindow().locationList.cell(i, col), "0");
      const std::string tick = automatic ? c.autoStart : c.selecteren;
      // Only YES, Yes and yes tick a row; every other value, including empty, leaves it unticked.
      EXPECT_EQ(mainWindow().locationList.checked(i), tick == "YES" || tick == "Yes" || tick == "yes");
    }
  }
}

TEST_F(MainWindowLists, TabsFollowTheRowsAndSwapEachLocationsRows) {
  add("A", "1");
  add("B", "2");
  add("C", "3");
  mainWindow().fillLocationList();
  mainWindow().fillLocationTabs();
  // A tab reads name (code), and the log location choices use the same texts.
  EXPECT_EQ(mainWindow().locationTabs.tabs, (std::vector<std::string>{"A (1)", "B (2)", "C (3)"}));
  EXPECT_EQ(mainWindow().logLocation.items, mainWindow().locationTabs.tabs);

  // A run over locations 1 and 3, then the operator looks at location 1 again.
  mainWindow().chooseLocationTab(1);
  addFileRows(3, "a");
  addLogRows(2, "a");
  mainWindow().chooseLocationTab(3);
  EXPECT_EQ(mainWindow().shownLocation, 3);
  // A tab never shown yet has no rows.
  EXPECT_EQ(mainWindow().fileList.rowCount(), 0);
  addFileRows(1, "c");
  addLogRows(1, "c");
  mainWindow().chooseLocationTab(1);
  ASSERT_EQ(mainWindow().fileList.rowCount(), 3);
  EXPECT_EQ(mainWindow().fileList.cell(2, 1), "a2");
  EXPECT_EQ(mainWindow().fileList.cell(2, 8), "ac8");
  EXPECT_EQ(mainWindow().fileList.cell(2, 9), "") << "the FTP column is not kept";
  ASSERT_EQ(mainWindow().runLog.rowCount(), 2);
  EXPECT_EQ(mainWindow().runLog.cell(2, 2), "a2");
  mainWindow().chooseLocationTab(3);
  ASSERT_EQ(mainWindow().fileList.rowCount(), 1);
  EXPECT_EQ(mainWindow().runLog.cell(1, 2), "c1");
  mainWindow().chooseLocationTab(2);
  EXPECT_EQ(mainWindow().fileList.rowCount(), 0);

  // The same tab again keeps its rows and only loses the FTP column.
  addFileRows(1, "b");
  mainWindow().chooseLocationTab(2);
  EXPECT_EQ(mainWindow().fileList.cell(1, 8), "bc8");
  EXPECT_EQ(mainWindow().fileList.cell(1, 9), "");

  // Rebuilding the tabs discards every buffered row.
  mainWindow().fillLocationTabs();
  mainWindow().chooseLocationTab(1);
  EXPECT_EQ(mainWindow().fileList.rowCount(), 0);
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(MainWindowLists, OffDisplayRowsCostNothingForLocationsWithoutRows) {
  for (int i = 1; i <= kLocationSlots; ++i) add("L" + std::to_string(i), std::to_string(i));
  mainWindow().fillLocationList();
  mainWindow().fillLocationTabs();
  // offDisplay holds one entry for each slot plus one.
  ASSERT_EQ(mainWindow().offDisplay.size(), static_cast<size_t>(kLocationSlots) + 1);
  size_t held = 0;
  for (const auto& b : mainWindow().offDisplay) held += b.files.capacity() + b.log.capacity();
  // Zero capacity means that buffers of locations without rows reserve no memory at all.
  EXPECT_EQ(held, 0u);
}

TEST_F(MainWindowLists, SwapsBeyondTheLimitsFailAndKeepTheRowsOnDisplay) {
  add("A", "1");
  add("B", "2");
  mainWindow().fillLocationList();
  mainWindow().fillLocationTabs();
  app.autoMode = true;
  addFileRows(500, "a");
  mainWindow().chooseLocationTab(2);
  // 500 file rows are put aside and restored in full.
  EXPECT_EQ(mainWindow().fileList.rowCount(), 0) << "500 rows still fit";
  mainWindow().chooseLocationTab(1);
  EXPECT_EQ(mainWindow().fileList.rowCount(), 500);

  addFileRows(1, "x");
  mainWindow().chooseLocationTab(2);
  // At 501 rows the swap fails: the rows stay on display, the shown location still becomes 2, and
  // an entry goes to the error log.
  EXPECT_EQ(mainWindow().fileList.rowCount(), 501);
  EXPECT_EQ(mainWindow().shownLocation, 2);
  EXPECT_NE(errorLog().find("FrmComm.SetTabInfo  "), std::string::npos);

  app.run.current.files.clear();
  addLogRows(1001, "l");
  mainWindow().chooseLocationTab(1);
  // 1001 log rows fail the swap in the same way and stay on display.
  EXPECT_EQ(mainWindow().runLog.rowCount(), 1001);

  // A shown tab beyond rebuilt (fewer) rows: the swap fails the same way.
  app.run.current.log.clear();
  // After rebuilding for two tabs offDisplay has three entries, so location 5 is out of range.
  mainWindow().shownLocation = 5;
  addFileRows(2, "y");
  mainWindow().chooseLocationTab(1);
  EXPECT_EQ(mainWindow().fileList.rowCount(), 2);
  EXPECT_EQ(mainWindow().shownLocation, 1);
}

TEST_F(MainWindowLists, TabZeroCountsAsTheFirst) {
  add("A", "1");
  add("B", "2");
  mainWindow().fillLocationList();
  mainWindow().fillLocationTabs();
  addFileRows(2, "a");
  int from = 0;
  int to = 2;
  // Both arguments are taken by reference, and a from of 0 is changed to 1.
  mainWindow().swapShownLocation(from, to);
  EXPECT_EQ(from, 1);
  int back = 1;
  mainWindow().swapShownLocation(to, back);
  EXPECT_EQ(mainWindow().fileList.rowCount(), 2);
}

TEST_F(MainWindowLists, LocationRowOfFindsTheFirstEqualRow) {
  add("A", "1");
  add("B", "2");
  add("A", "1");
  mainWindow().fillLocationList();
  // Matching is exact and case-sensitive on the whole row text; blank and empty texts never match.
  EXPECT_EQ(mainWindow().locationRowOf("B (2)"), 2);
  EXPECT_EQ(mainWindow().locationRowOf("A (1)"), 1);
  EXPECT_EQ(mainWindow().locationRowOf("a (1)"), -1);
  EXPECT_EQ(mainWindow().locationRowOf("   "), -1);
  EXPECT_EQ(mainWindow().locationRowOf(""), -1);

  mainWindow().selectTickedLocation(3);  // ticking the second "A (1)" selects the first
  EXPECT_EQ(mainWindow().locationList.selectedRow(), 1);

  // Fills the list to 300 rows, beyond the 255 that the lookup searches.
  for (int i = 4; i <= 300; ++i) mainWindow().locationList.addRow("R" + std::to_string(i));
  EXPECT_EQ(mainWindow().locationRowOf("R255"), 255);
  EXPECT_EQ(mainWindow().locationRowOf("R256"), -1) << "no more than 255 rows are looked at";
}

TEST_F(MainWindowLists, DoubleClickOnALocationTogglesItsTick) {
  add("A", "1");
  mainWindow().fillLocationList();
  mainWindow().toggleChosenLocation();  // nothing selected: nothing happens
  mainWindow().locationList.select(1);
  mainWindow().toggleChosenLocation();
  EXPECT_TRUE(mainWindow().locationList.checked(1));
  mainWindow().toggleChosenLocation();
  EXPECT_FALSE(mainWindow().locationList.checked(1));
}

TEST_F(MainWindowLists, DoubleClickOnAFileOpensTheViewer) {
  add("A", "1").subfolder = "sub";
  add("B", "2");
  mainWindow().fillLocationList();
  mainWindow().fillLocationTabs();
  // The file sits under the data folder in the subfolder of location 1.
  writeBytes(dir.path() + "/data/sub/DF101226.012", "content");
  writeBytes(dir.path() + "/data/TOP.TXT", "top");
  std::string shown;
  std::string name;
  host.onShowModal = [&](ModalWindow& w) {
    auto& viewer = dynamic_cast<FileViewer&>(w);
    shown = viewer.content.text;
    name = viewer.fileName.text;
  };
  // Column 2 holds the name the file was saved as, which the viewer opens.
  const int r = mainWindow().fileList.addRow("D1210.PTM");
  mainWindow().fileList.setCell(r, 2, "DF101226.012");
  mainWindow().fileList.select(r);
  // The selected tab picks the location whose subfolder is used.
  mainWindow().locationTabs.selected = 1;
  mainWindow().viewChosenFile();
  EXPECT_EQ(shown, "content");
  EXPECT_EQ(name, "DF101226.012");

  mainWindow().locationTabs.selected = 2;  // a blank subpath: straight from the data folder
  mainWindow().fileList.setCell(r, 2, "TOP.TXT");
  mainWindow().viewChosenFile();
  EXPECT_EQ(shown, "top");
  EXPECT_EQ(host.modalsShown.size(), 2u);
}

TEST_F(MainWindowLists, DoubleClickOnAFileThatIsNotThere) {
  add("A", "1");
  mainWindow().fillLocationList();
  mainWindow().fillLocationTabs();
  mainWindow().locationTabs.selected = 1;
  const int r = mainWindow().fileList.addRow("X.PTM");
  mainWindow().fileList.select(r);
  mainWindow().viewChosenFile();  // empty saved-as cell: nothing
  EXPECT_TRUE(host.boxes.empty());

  struct Case {
    std::string language;
    std::string text;
  };
  // The saved-as name - gives a not-found box in the current language, and an unknown language
  // falls back to the UK text.
  for (const Case& c : {Case{"NL", "Bestand niet aanwezig!"}, Case{"DL", "Akte nicht gefunden!"},
                        Case{"FR", "Dossier non trouvé!"}, Case{"IT", "Lima non trovata!"},
                        Case{"UK", "File not Found!"}, Case{"XX", "File not Found!"}}) {
    app.settings.language = c.language;
    host.boxes.clear();
    mainWindow().fileList.setCell(r, 2, "-");
    mainWindow().viewChosenFile();
    EXPECT_EQ(host.boxTexts(), std::vector<std::string>{c.text});
  }
  // With Failed as the saved-as name no viewer opens and an entry is written to the error log.
  mainWindow().fileList.setCell(r, 2, "Failed");
  mainWindow().viewChosenFile();
  EXPECT_TRUE(host.modalsShown.empty());
  EXPECT_NE(errorLog().find("FrmComm.LsvFileList.DblClick  "), std::string::npos);
}

TEST_F(MainWindowLists, LoadingTheLocationFile) {
  dir.write("DODuveda.ini",
            "[VERuzudive Phonelist]\r\n\r\n\r\n[Locatie]\r\nnaam=North\r\nlocatiecode=N1\r\nverbinding=3\r\n"
            "IPnummer=10.1.1.1\r\n");
  // Gives the file list nine columns so that loading can hide the fourth one by setting its width
  // to 0.
  mainWindow().fileList.columns.resize(9, ListColumn{"x", 900});
  ASSERT_TRUE(mainWindow().loadLocations());
  EXPECT_EQ(app.locationCount, 1);
  EXPECT_EQ(app.location(1).name, "North");
  EXPECT_EQ(mainWindow().fileList.columns[3].width, 0);
  EXPECT_EQ(mainWindow().offDisplay.size(), 1u) << "tabs are built for the rows there are (none yet)";
  EXPECT_FALSE(host.ending());

  dir.write("DODuveda.ini", "not a location list\r\n");
  app.settings.language = "NL";
  // A file without the list header fails the load, sets the host to ending and shows the message
  // in the current language.
  EXPECT_FALSE(mainWindow().loadLocations());
  EXPECT_TRUE(host.ending());
  EXPECT_EQ(host.boxTexts().back(), "Geen bestand of beschadigd bestand gevonden!");
}

}  // namespace
}  // namespace vz::test
