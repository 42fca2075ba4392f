/*
 * Checks the overview side of the main window: the mark and result columns of the location list,
 * the overview page's health list, its chart and strip, and the jump from an overview row back to
 * the location list. The fixture builds an App on a temporary program folder with a fake host and
 * a null link. Each test adds locations with add, then builds texts, rows and tabs with list, and
 * only then chooses pages. The overview page reads its rows when it is chosen: from a source set
 * on it, from the history database in the program folder, or from the data on disk when that
 * history is missing or cannot be read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/App.h"
#include "history/HistoryDb.h"
#include "platform/DateTime.h"
#include "support/FakeHost.h"
#include "support/NullLink.h"
#include "support/TempDir.h"
#include "ui/MainWindow.h"

namespace vz::test {
namespace {

// Members are built in declaration order, so the folder, host and link exist before the App that
// takes them, and the App exists before the window that takes it.
class MainWindowOverview : public ::testing::Test {
 public:
  TempDir dir;
  FakeHost host;
  NullLink link;
  App app{host, link};
  MainWindow window{app};

  // The program folder points at the temporary folder, so history and error log files land there.
  // The UK language gives the English texts the tests compare, and autoMode off keeps the window
  // interactive.
  MainWindowOverview() {
    app.programFolder = dir.path();
    app.settings.language = "UK";
    app.autoMode = false;
  }

  // The count goes up before the slot is filled, so slots are numbered from 1: the first call
  // fills location 1. An empty name and code still take a slot.
  void add(const std::string& name, const std::string& code) {
    ++app.locationCount;
    app.location(app.locationCount).name = name;
    app.location(app.locationCount).locationCode = code;
  }
  // Builds the list and tabs from the locations added so far. The tests call it once every add is
  // done.
  void list() {
    window.showTexts();
    window.fillLocationList();
    window.fillLocationTabs();
  }
};

// The mark goes in column 8 and the text in column 9. A tally that carries a result is judged by
// that result; one without a result is judged by its counts.
TEST_F(MainWindowOverview, TheGeneralRowTellsHowTheLocationEndedAndWhy) {
  struct Case {
    const char* what;
    LocationTally tally;
    std::string mark;
    std::string result;
  };
  // Every judged tally carries the same counts (3 listed, 1 stored, 1 failed) and a Served mark.
  // The Failed case still shows "X", so the result, not the counts or the mark, picks what the row
  // shows. A non-empty reason follows the result text after ": ".
  auto judged = [](SessionResult r, const std::string& reason) {
    LocationTally t{.files = 3, .stored = 1, .failed = 1, .calls = 1, .mark = LocationMark::Served};
    t.result = r;
    t.reason = reason;
    return t;
  };
  // With no result set, the mark comes from the counts. For example, 3 listed, 2 stored and 1
  // failed gives "~", while 3 listed, 1 stored and 0 failed (one file neither stored nor failed)
  // gives "!". The result cell stays empty.
  auto counted = [](LocationMark mark, int files, int stored, int failed) {
    return LocationTally{.files = files, .stored = stored, .failed = failed, .calls = 1, .mark = mark};
  };
  const std::vector<Case> cases = {
      {"served", judged(SessionResult::Served, ""), "V", "Served"},
      {"partly", judged(SessionResult::PartlyServed, "1 of 3 files failed"), "~",
       "Partly served: 1 of 3 files failed"},
      {"failed", judged(SessionResult::Failed, "No connection"), "X", "Failed: No connection"},
      {"stopped", judged(SessionResult::Stopped, "Stopped by the operator"), "!",
       "Stopped: Stopped by the operator"},
      // Before the run has judged the location, the counts alone keep the mark honest.
      {"failed file", counted(LocationMark::Served, 3, 2, 1), "~", ""},
      {"stopped half-way", counted(LocationMark::Served, 3, 1, 0), "!", ""},
      {"all stored", counted(LocationMark::Served, 3, 3, 0), "V", ""},
      {"link failed", counted(LocationMark::Failed, 0, 0, 0), "X", ""},
      {"not yet", counted(LocationMark::Open, 0, 0, 0), "", ""},
  };
  // One location per case, so case i lands in row i + 1.
  for (size_t i = 0; i < cases.size(); ++i) add("Loc" + std::to_string(i), "C" + std::to_string(i));
  list();
  // The columns vector counts from 0 while cell counts from 1, so columns.at(8) is the header of
  // the cells read with column 9.
  EXPECT_EQ(window.locationList.columns.size(), 9u);
  EXPECT_EQ(window.locationList.columns.at(8).header, "Result");
  // The tallies are set after the rows exist, and they appear only once showRun redraws the rows.
  for (size_t i = 0; i < cases.size(); ++i) app.run.tally(static_cast<int>(i) + 1) = cases[i].tally;
  window.showRun();
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    const int row = static_cast<int>(i) + 1;
    EXPECT_EQ(window.locationList.cell(row, 8), cases[i].mark);
    EXPECT_EQ(window.locationList.cell(row, 9), cases[i].result);
  }

  // A language switch takes both showTexts, for the header, and showRun, for the result text. Row
  // 3 is the "failed" case: its result word changes while the stored reason stays as it is.
  app.settings.language = "FR";
  window.showTexts();
  window.showRun();
  EXPECT_EQ(window.locationList.columns.at(8).header, "R\xC3\xA9sultat");
  EXPECT_EQ(window.locationList.cell(3, 9),
            "\xC3\x89"
            "chou\xC3\xA9: No connection");
}

TEST_F(MainWindowOverview, ChoosingThePageReadsTheRowsAndADoubleClickGoesToTheLocation) {
  add("North", "N1");
  add("Twin", "T");
  add("Twin B", "T");
  list();
  // The rows come in the source's order, not the list's order. Twin B shares code "T" with list
  // row 2.
  std::vector<LocationHealth> rows = {{.code = "T", .name = "Twin B"}, {.code = "N1", .name = "North"}};
  int reads = 0;
  // The lambda counts how many times the page asks for its rows. It returns rows by reference to
  // the test's vector, so reassigning that vector changes what the next read returns.
  window.overview.setSource({.locations = [&] {
    ++reads;
    return rows;
  }});

  // Choosing any other page does not touch the source.
  window.choosePage(1);
  EXPECT_EQ(reads, 0);
  window.choosePage(MainWindow::kOverviewPage);
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(window.currentPage, MainWindow::kOverviewPage);
  ASSERT_EQ(window.overview.healthList.rowCount(), 2);
  // Each health row names its location as "name (code)".
  EXPECT_EQ(window.overview.healthList.cell(2, 1), "Twin B (T)");

  // The code is shared: the name the history kept picks the right one.
  window.goToOverviewLocation(2);
  EXPECT_EQ(window.currentPage, 0);
  EXPECT_EQ(window.locationList.selectedRow(), 3);
  EXPECT_TRUE(window.focusLocationList);

  // The page is chosen again first; row 1 of the overview is North, which is list row 1.
  window.choosePage(MainWindow::kOverviewPage);
  window.goToOverviewLocation(1);
  EXPECT_EQ(window.locationList.selectedRow(), 1);

  // A location the list no longer holds: the window stays where it is.
  rows = {{.code = "GONE", .name = "Gone"}};
  window.choosePage(MainWindow::kOverviewPage);
  window.goToOverviewLocation(1);
  EXPECT_EQ(window.currentPage, MainWindow::kOverviewPage);
  EXPECT_EQ(window.locationList.selectedRow(), 1);
}

// The page builds its rows from the listed locations and the data on disk, then from the history
// database once a session is recorded there.
TEST_F(MainWindowOverview, ThePageReadsTheHistoryOfTheProgramFolder) {
  // The data folder lies under the temporary folder and ends in a slash; location subfolders are
  // joined onto it.
  app.settings.dataFolder = dir.path() + "/data/";
  add("North", "N1");
  add("", "");  // a deleted location keeps its slot
  add("South", "S2");
  app.location(1).subfolder = "north";
  // A single data file in North's subfolder gives North's row its newest data day. South has no
  // file.
  dir.write("data/north/DF261209.PTM", "x");
  list();

  // No history yet: the listed locations, with the newest data day on disk.
  window.choosePage(MainWindow::kOverviewPage);
  ASSERT_EQ(window.overview.healthList.rowCount(), 2);
  // Ten cells per row. The fourth cell shows "2" for North, and the others are "-", empty or "0"
  // when no session is known.
  EXPECT_EQ(window.overview.healthList.row(1).cells,
            (std::vector<std::string>{"North (N1)", "-", "09-12-2026", "2", "-", "", "0", "0", "-", "0"}));
  EXPECT_EQ(window.overview.healthList.cell(2, 1), "South (S2)");

  // A recorded session shows up the next time the page is chosen, with its chart and strip.
  {
    std::string setAside;
    auto db = HistoryDb::openForWriting(dir.file("history.sqlite"), "20261211103000", setAside);
    SessionRecord s;
    s.code = "S2";
    s.name = "South";
    // The session lasts one minute and falls on the day after the file's day.
    s.startMs = DateTime{2026, 12, 11, 9, 0, 0}.epochMs();
    s.endMs = s.startMs + 60000;
    s.result = SessionResult::PartlyServed;
    s.reason = "1 of 2 files failed";
    s.filesListed = 2;
    s.filesStored = 1;
    s.filesFailed = 1;
    s.bytesReceived = 4096;
    // The file's day is the day before the session, so its values sit at the next-to-last point of
    // a chart that ends on the session's day.
    s.files.push_back({.storedName = "DF261210.PTM",
                       .listedName = "D1210.PTM",
                       .size = 4096,
                       .day = DateTime{2026, 12, 10}.dayNumber(),
                       .zeroCount = true,
                       .zeroChannels = "3",
                       .ci = 120,
                       .co = 80,
                       .tr = 96});
    db->record(s);
  }
  // Choosing the page again reads the history afresh. South's row now takes its result, reason and
  // newest data day from the recorded session and its file.
  window.choosePage(MainWindow::kOverviewPage);
  ASSERT_EQ(window.overview.healthList.rowCount(), 2);
  EXPECT_EQ(window.overview.healthList.cell(2, 5), "Partly served");
  EXPECT_EQ(window.overview.healthList.cell(2, 6), "1 of 2 files failed");
  EXPECT_EQ(window.overview.healthList.cell(2, 3), "10-12-2026");
  // rowHealth counts from 0, so at(1) is South's row 2. A partly served session rates Warn.
  EXPECT_EQ(window.overview.rowHealth.at(1), Health::Warn);

  // The chart spans 60 days ending on the last session's day. Point 58 holds the file's values.
  // Point 59, the session day without data, holds no value instead of zero. The strip holds one
  // result for each recorded session.
  window.chooseOverviewRow(2);
  const LineChart& chart = window.overview.dayChart;
  ASSERT_EQ(chart.labels.size(), 60u);
  EXPECT_EQ(chart.labels.back(), "11-12");
  EXPECT_EQ(chart.series.at(0).values.at(58), 120.0);
  EXPECT_EQ(chart.series.at(1).values.at(58), 80.0);
  EXPECT_EQ(chart.series.at(0).values.at(59), std::nullopt);
  EXPECT_TRUE(chart.marked.at(58));
  EXPECT_EQ(window.overview.strip.results, std::vector<SessionResult>{SessionResult::PartlyServed});
}

// A file of 4096 'x' bytes is not a readable database.
TEST_F(MainWindowOverview, ADamagedHistoryCostsALineInTheErrorLogAndTheRowsComeFromDisk) {
  add("North", "N1");
  list();
  // The page still lists the location from the settings, and the strip stays empty.
  dir.write("history.sqlite", std::string(4096, 'x'));
  window.choosePage(MainWindow::kOverviewPage);
  ASSERT_EQ(window.overview.healthList.rowCount(), 1);
  EXPECT_EQ(window.overview.healthList.cell(1, 1), "North (N1)");
  window.chooseOverviewRow(1);
  EXPECT_EQ(window.overview.strip.results.size(), 0u);
  // The error log in the program folder gets a line naming the overview routine.
  EXPECT_NE(readBytes(dir.file("veruzudive.log")).find("FrmComm.Overview  "), std::string::npos);
  EXPECT_EQ(readBytes(dir.file("history.sqlite")), std::string(4096, 'x'));  // left as it is
}

}  // namespace
}  // namespace vz::test
