/*
 * Drives the main window's Qt view over a program folder written per test. The view is checked
 * through the models of its three tree views and the window model's own tables. `open` rebuilds
 * the `App`, the `MainWindow` model and the `MainWindowView`, in that order, on a `FakeHost` whose
 * process-events hook re-renders the view. With that hook in place, changes made to the model
 * appear in the widgets. The tests cover texts and column widths per language, resizing, colours,
 * stored window place, service mode, ticks, the language menu and double clicks on files.
 * `MainWindowViewRun` adds a logger simulator and a real TCP link for whole runs started and
 * stopped through the Start button.
 */
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/App.h"
#include "config/SettingsFile.h"
#include "gui/views/MainWindowView.h"
#include "gui/views/QtTwips.h"
#include "session/link/AsioLoggerLink.h"
#include "support/ConfigFiles.h"
#include "support/FakeHost.h"
#include "support/NullLink.h"
#include "support/SimulatorProcess.h"
#include "ui/FileViewer.h"
#include "ui/MainWindow.h"

namespace vz::test {
namespace {

// Returns each column's display header in model order; the view's header may show them in another
// order.
std::vector<std::string> modelHeaders(QTreeView* view) {
  std::vector<std::string> out;
  for (int c = 0; c < view->model()->columnCount(); ++c)
    out.push_back(view->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
  return out;
}

// Row and column are zero-based model indexes: view row 0 is row 1 of the window's own tables, as
// in the tick test below.
std::string cellText(QTreeView* view, int row, int column) {
  return view->model()->index(row, column).data(Qt::DisplayRole).toString().toStdString();
}

// The tick lives in column 0 under the check-state role, stored as an int.
bool ticked(QTreeView* view, int row) {
  return view->model()->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

// Lets queued view events (ticks, double clicks, tab clicks) reach the window.
void settle() {
  // Several rounds are run, so that events posted while handling earlier ones are delivered too.
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

void doubleClickRow(QTreeView* view, int row) {
  // Clicks at the centre of the row's first cell, so the row is hit whatever the column widths
  // are.
  const QRect r = view->visualRect(view->model()->index(row, 0));
  // The operator's first click selects; Qt Test's double click needs a click before it.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, r.center());
  settle();
}

class MainWindowViewTest : public testing::Test {
 protected:
  // Can be called more than once in a test. The old view goes first, because it refers to the old
  // window, and the hook is cleared before the objects it renders are destroyed. A null `withLink`
  // means the fixture's `NullLink`. A failed ASSERT returns early and leaves the fixture half
  // built.
  void open(const std::vector<LocationSpec>& locations, const std::string& language = "UK",
            bool autoMode = false, LoggerLink* withLink = nullptr) {
    view.reset();
    m_window.reset();
    host.onProcessEvents = nullptr;
    folder.write(locations, language);
    // The `App` keeps the chosen link, so a link passed in must outlive the `App`, as `realLink`
    // does as a member.
    m_app = std::make_unique<App>(host, withLink ? *withLink : link);
    app().programFolder = folder.dir.path();
    app().autoMode = autoMode;
    ASSERT_TRUE(readSettings(app()));
    m_window = std::make_unique<MainWindow>(app());
    mainWindow().load();
    view = std::make_unique<MainWindowView>(app(), mainWindow());
    view->show();
    // The view is rendered again whenever the host processes events, so runs started with a click
    // update the widgets as they go.
    host.onProcessEvents = [this] { view->render(); };
  }

  // Used as trace text: each run-log row's columns 1 and 2, then the program's error log.
  std::string logText() {
    std::string s;
    for (int r = 1; r <= mainWindow().runLog.rowCount(); ++r)
      s += mainWindow().runLog.cell(r, 1) + " " + mainWindow().runLog.cell(r, 2) + "\n";
    return s + "errors: " + folder.dir.read("veruzudive.log");
  }

  App& app() { return *m_app; }
  MainWindow& mainWindow() { return *m_window; }

  ProgramFolder folder;
  FakeHost host;
  NullLink link;
  std::unique_ptr<App> m_app;
  std::unique_ptr<MainWindow> m_window;
  std::unique_ptr<MainWindowView> view;
};

// Two locations with neither ticked nor auto-started.
const std::vector<LocationSpec> kTwo = {{"North", "N1"}, {"South", "S2"}};

TEST_F(MainWindowViewTest, TheWindowInEachLanguage) {
  struct Case {
    // The expected texts per language, and the twips behind location-list columns 3 and 4.
    std::string code, page0, locationFrame, close, firstHeader, logHeader;
    int filesWidth, okWidth;
  };
  const std::vector<Case> cases = {
      {"NL", "Algemeen", "Lokatie", "Sluiten", "Lokatie", "Tijdstip", 750, 500},
      {"UK", "General", "Location", "Close", "Location", "TimeStamp", 750, 500},
      {"DL", "Algemein", "Ablageort", "Schließen", "Ablageort", "Zeit", 750, 500},
      {"FR", "General", "Location", "Close", "Location", "TimeStamp", 500, 750},
      {"IT", "Generalità", "Posizione", "Fin", "Posizione", "Bollo Di Tempo", 750, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Each case rebuilds everything in its language, so no texts carry over from the case before.
    open(kTwo, c.code);
    EXPECT_EQ(view->windowTitle().toStdString(), "VERuzudive");
    EXPECT_EQ(view->pageTabs()->tabText(0).toStdString(), c.page0);
    EXPECT_FALSE(view->pageTabs()->isTabVisible(2));  // no service run
    EXPECT_EQ(view->locationFrame()->title().toStdString(), c.locationFrame);
    EXPECT_EQ(view->closeButton()->text().toStdString(), c.close);
    EXPECT_EQ(modelHeaders(view->locationList()).at(0), c.firstHeader);
    EXPECT_EQ(modelHeaders(view->runLog()).at(0), c.logHeader);
    // The table's widths, or the header's text where that is wider.
    auto width = [](QTreeView* list, int column, int twips) {
      return std::max(px(twips), list->header()->sectionSizeHint(column));
    };
    EXPECT_EQ(view->locationList()->columnWidth(0), width(view->locationList(), 0, 2200));
    EXPECT_EQ(view->locationList()->columnWidth(3), width(view->locationList(), 3, c.filesWidth));
    EXPECT_EQ(view->locationList()->columnWidth(4), width(view->locationList(), 4, c.okWidth));
    // Column 5 of the file list keeps the same width in every language.
    EXPECT_EQ(view->fileList()->columnWidth(5), width(view->fileList(), 5, 1000));
    EXPECT_TRUE(view->fileList()->isColumnHidden(3));
    const std::string tip = view->toolAction("Instellingen")->toolTip().toStdString();
    // Tool actions are found by a fixed key, so the tooltip can be checked in any language.
    EXPECT_EQ(tip, c.code == "DL" ? "Systemkonfiguration" : "System configuration");
    EXPECT_EQ(view->label("accessTimeLabel")->text().toStdString(),
              c.code == "DL" ? "ÜbergangscZeit" : "TransitionTime:");
  }
  // Checked once, after the last case, since `open` rebuilds the window each time.
  EXPECT_EQ(view->width(), px(10380));
  EXPECT_EQ(view->height(), px(7980));
}

// Growing the window by 400 by 300 widens both lists by the full 400. Each list gets half the
// extra height (150), and the Close button moves by the full amount, staying anchored to the
// bottom right.
TEST_F(MainWindowViewTest, TheWindowGrowsFromItsDefaultSizeAndItsListsWithIt) {
  open(kTwo);
  EXPECT_EQ(view->minimumSize(), QSize(px(10380), px(7980)));
  EXPECT_TRUE(view->windowFlags() & Qt::WindowMaximizeButtonHint);
  const QSize locations = view->locationList()->size();
  const QSize files = view->fileList()->size();
  const QPoint close = view->closeButton()->pos();
  view->resize(view->width() + 400, view->height() + 300);
  EXPECT_EQ(view->locationList()->size(), locations + QSize(400, 150));
  EXPECT_EQ(view->fileList()->size(), files + QSize(400, 150));
  EXPECT_EQ(view->closeButton()->pos(), close + QPoint(400, 300));
  // The tabs keep a fixed distance from their parent's bottom edge; the -1 is there because
  // `QRect::bottom()` is one less than top plus height.
  EXPECT_EQ(view->locationTabs()->geometry().bottom(),
            view->locationTabs()->parentWidget()->height() - (px(6975) - px(6405) - px(420)) - 1);
  // Smaller than the default is not offered; the layout stays the default one.
  view->resize(px(5000), px(4000));
  // The minimum size stops the resize, and the lists keep their default size.
  EXPECT_EQ(view->size(), QSize(px(10380), px(7980)));
  EXPECT_EQ(view->locationList()->size(), locations);
}

TEST_F(MainWindowViewTest, AtTheDefaultSizeEachLocationShowsItsNameAndResultAndAFailureIsRed) {
  open(kTwo);
  // Tallies are indexed by location number, so three entries cover locations 1 and 2; index 2 is
  // view row 1.
  app().run.tallies.resize(3);
  app().run.tallies[2].mark = LocationMark::Failed;
  app().run.tallies[2].result = SessionResult::Failed;
  app().run.tallies[2].reason = "No connection with remote host";
  mainWindow().showRun();
  view->render();
  QTreeView* list = view->locationList();
  // The result is the last column, whatever the column count.
  const int result = list->model()->columnCount() - 1;
  EXPECT_EQ(cellText(list, 1, result).rfind("Failed", 0), 0u);
  // The result column starts inside the list's visible width, with room for a word.
  EXPECT_LT(list->header()->sectionViewportPosition(result) + list->fontMetrics().horizontalAdvance("Failed"),
            list->viewport()->width());
  EXPECT_EQ(list->header()->sectionViewportPosition(0), 0);
  const QColor failed = list->model()->index(1, 0).data(Qt::BackgroundRole).value<QColor>();
  // A failed location's row gets a light red background; a row without a failure has no background
  // role at all.
  EXPECT_EQ(failed, QColor(255, 195, 195));
  EXPECT_FALSE(list->model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>().isValid());
}

// For each language, every visible header in the three lists must fit its section width. The
// failure text of location 2 must also start and end inside the list's viewport, with no
// scrolling.
TEST_F(MainWindowViewTest, NoListHeaderIsCutAndNameAndResultAreSeenTogetherInAnyLanguage) {
  open(kTwo);
  app().run.tallies.resize(3);
  app().run.tallies[2].result = SessionResult::Failed;
  for (const char* language : {"NL", "UK", "DL", "FR", "IT"}) {
    SCOPED_TRACE(language);
    // The language is switched on the live window, not by reopening, so the widths are worked out
    // again on a change.
    mainWindow().chooseLanguage(language);
    mainWindow().showRun();
    view->render();
    for (QTreeView* list : {view->locationList(), view->fileList(), view->runLog()}) {
      const QFontMetrics metrics = list->header()->fontMetrics();
      for (int c = 0; c < list->model()->columnCount(); ++c) {
        if (list->isColumnHidden(c)) continue;
        const QString header = list->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        EXPECT_GE(list->header()->sectionSize(c), metrics.horizontalAdvance(header)) << header.toStdString();
      }
    }
    QTreeView* list = view->locationList();
    const int result = list->model()->columnCount() - 1;
    const std::string failed = cellText(list, 1, result);
    EXPECT_LT(list->header()->sectionViewportPosition(result) +
                  list->fontMetrics().horizontalAdvance(QString::fromStdString(failed)),
              list->viewport()->width())
        << failed;
  }
}

// A stored place of 900 by 700 is raised to the minimum size on each axis where it is smaller.
// After the window grows by 50 by 20, closing it writes a WINDOW line with its position and size
// to the ini file.
TEST_F(MainWindowViewTest, TheWindowOpensWhereItWasClosed) {
  open(kTwo);
  ASSERT_TRUE(WriteWindowPlace(app(), "30 40 900 700"));
  // The settings are read again so the newly written place is in `app().settings` before the new
  // view is made.
  ASSERT_TRUE(readSettings(app()));
  view = std::make_unique<MainWindowView>(app(), mainWindow());
  view->showAndActivate(true);
  EXPECT_EQ(view->size(), QSize(std::max(900, px(10380)), std::max(700, px(7980))));
  view->resize(view->width() + 50, view->height() + 20);
  const QSize closedAt = view->size();
  view->close();
  // The line is matched between CRLFs, so the whole value is checked, not a prefix.
  const std::string ini = folder.dir.read("VERuzudive.ini");
  EXPECT_NE(ini.find("\r\nWINDOW=" + std::to_string(view->x()) + " " + std::to_string(view->y()) + " " +
                     std::to_string(closedAt.width()) + " " + std::to_string(closedAt.height()) + "\r\n"),
            std::string::npos)
      << ini;
}

TEST_F(MainWindowViewTest, ServiceRunShowsTheServicePageAndAnalyseZeroHidesSessionLog) {
  // Built by hand instead of with `open`, because `serviceMode` must be set before the settings
  // are read and the window is built. The view is never shown, and `isVisible` on the action does
  // not depend on that.
  folder.write(kTwo, "UK", "0");
  view.reset();
  m_window.reset();
  m_app = std::make_unique<App>(host, link);
  app().programFolder = folder.dir.path();
  app().serviceMode = true;
  ASSERT_TRUE(readSettings(app()));
  m_window = std::make_unique<MainWindow>(app());
  mainWindow().load();
  view = std::make_unique<MainWindowView>(app(), mainWindow());
  EXPECT_TRUE(view->pageTabs()->isTabVisible(2));
  // In service mode tab 2 is offered with this title; the session log action is hidden and Help is
  // disabled.
  EXPECT_EQ(view->pageTabs()->tabText(2).toStdString(), "Eventfile (Logger)");
  EXPECT_FALSE(view->toolAction("SessionLog")->isVisible());
  EXPECT_FALSE(view->toolAction("Help")->isEnabled());
}

// In a manual run the ticks come from `selecteren`. With `autoMode` they come from `autoStart`,
// and `selecteren` is ignored.
TEST_F(MainWindowViewTest, TicksComeFromSelecterenOrInAnAutomaticRunFromAutostart) {
  LocationSpec a{"North", "N1"}, b{"South", "S2"};
  a.selecteren = "Yes";
  b.autoStart = "yes";
  open({a, b}, "UK", false);
  EXPECT_TRUE(ticked(view->locationList(), 0));
  EXPECT_FALSE(ticked(view->locationList(), 1));
  open({a, b}, "UK", true);
  EXPECT_FALSE(ticked(view->locationList(), 0));
  EXPECT_TRUE(ticked(view->locationList(), 1));
}

// Two locations with the same code are refused when the list is read, so no two rows are
// equal any more: the ticked row is the one selected.
TEST_F(MainWindowViewTest, ATickMadeInTheViewReachesTheWindowAndSelectsItsRow) {
  // "Same" appears twice by name, but the codes differ, so the rows stay apart.
  open({{"Same", "X"}, {"Other", "Y"}, {"Same", "Z"}});
  QAbstractItemModel* model = view->locationList()->model();
  // Ticking view row 2 is row 3 of the window's list, and it also becomes that list's selected
  // row.
  ASSERT_TRUE(model->setData(model->index(2, 0), Qt::Checked, Qt::CheckStateRole));
  settle();
  EXPECT_TRUE(mainWindow().locationList.checked(3));
  EXPECT_EQ(mainWindow().locationList.selectedRow(), 3);
  EXPECT_TRUE(ticked(view->locationList(), 2));
  EXPECT_TRUE(view->locationList()->selectionModel()->isRowSelected(2, {}));
}

TEST_F(MainWindowViewTest, LanguageMenuKeepsRowsAndTicks) {
  LocationSpec a{"North", "N1"};
  a.selecteren = "Yes";
  open({a, {"South", "S2"}});
  // A file entry whose stored name is "Failed"; the language switch must leave this row as it is.
  app().run.current.files.push_back({.listed = "D0401.PTM", .stored = "Failed"});
  view->render();

  QAction* nl = nullptr;
  for (QAction* action : view->languageMenu()->actions())
    if (action->text() == "NL") nl = action;
  ASSERT_NE(nl, nullptr);
  // The language is changed by triggering the menu action, as the operator would.
  nl->trigger();

  EXPECT_EQ(modelHeaders(view->locationList()).at(0), "Lokatie");
  EXPECT_EQ(view->closeButton()->text().toStdString(), "Sluiten");
  EXPECT_EQ(view->locationList()->model()->rowCount(), 2);
  EXPECT_TRUE(ticked(view->locationList(), 0));
  EXPECT_FALSE(ticked(view->locationList(), 1));
  EXPECT_EQ(cellText(view->fileList(), 0, 1), "Failed");
  // The choice is also kept in the settings, not only in the widgets.
  EXPECT_EQ(app().settings.language, "NL");
}

TEST_F(MainWindowViewTest, DoubleClickOnAFileOpensTheViewerOrSaysTheFileIsMissing) {
  LocationSpec a{"North", "N1"};
  a.subfolder = "north";
  open({a}, "DL");
  std::filesystem::create_directories(folder.data() + "north");
  writeBytes(folder.data() + "north/DF0401.PTM", "101,2026,04,01\r\n");
  // The first file was stored under the name shown, and "-" marks the second one as not stored.
  app().run.current.files.push_back({.listed = "D0401.PTM", .stored = "DF0401.PTM"});
  app().run.current.files.push_back({.listed = "D0402.PTM", .stored = "-"});
  // Selects location 1 in the window's tab model, so the file list belongs to North and its
  // subfolder.
  mainWindow().locationTabs.selected = 1;
  view->render();

  std::string shownName, shownText;
  // Records what the viewer model holds when it is shown modally; the file name and the text come
  // from the stored file under the location's subfolder.
  host.onShowModal = [&](ModalWindow& w) {
    if (auto* v = dynamic_cast<FileViewer*>(&w)) {
      shownName = v->fileName.text;
      shownText = v->content.text;
    }
  };
  doubleClickRow(view->fileList(), 0);
  EXPECT_EQ(shownName, "DF0401.PTM");
  EXPECT_NE(shownText.find("101,2026,04,01"), std::string::npos);
  EXPECT_TRUE(host.boxes.empty());

  doubleClickRow(view->fileList(), 1);
  EXPECT_EQ(host.modalsShown.size(), 1u);
  // The missing file gives a German box and opens no second modal.
  EXPECT_EQ(host.boxTexts(), (std::vector<std::string>{"Akte nicht gefunden!"}));
}

// ---- runs against the logger simulator --------------------------------------------

class MainWindowViewRun : public MainWindowViewTest {
 protected:
  // North gets `days` days of data and South always two. Both listen on a port chosen by the
  // simulator, which `location` asks for later, so this must run first.
  void startSimulator(int days) {
    const std::string north = generateLogger(loggers, "north", "101", days, 1);
    const std::string south = generateLogger(loggers, "south", "102", 2, 1);
    sim = std::make_unique<SimulatorProcess>(nlohmann::json{
        {"loggers",
         {{{"name", "north"}, {"root", north}, {"password", "1234"}, {"tcp", "127.0.0.1:0"}},
          {{"name", "south"}, {"root", south}, {"password", "1234"}, {"tcp", "127.0.0.1:0"}}}}});
    ASSERT_TRUE(sim->running()) << sim->error();
  }

  // Fills the TCP port from the running simulator; the logger name serves as location name and
  // subfolder.
  LocationSpec location(const std::string& logger, const std::string& code) {
    LocationSpec l{logger, code};
    l.port = std::to_string(sim->tcpPort(logger));
    l.subfolder = logger;
    l.selecteren = "Yes";
    return l;
  }

  TempDir loggers;
  std::unique_ptr<SimulatorProcess> sim;
  std::unique_ptr<AsioLoggerLink> realLink;
};

// The click on Start returns only once the run has ended: it goes on inside the host's
// process-events hook. That hook presses the same button, now captioned Stop, as soon as the first
// file is shown received ("V" in window column 3).
TEST_F(MainWindowViewRun, StartAndStopThroughTheButton) {
  startSimulator(8);
  realLink = std::make_unique<AsioLoggerLink>(host);
  open({location("north", "N1"), location("south", "S2")}, "UK", false, realLink.get());
  mainWindow().activate();

  bool stopped = false;
  std::string captionWhileRunning;
  host.onProcessEvents = [&] {
    view->render();
    // Stop as soon as the first file is in and the button is offered.
    if (!stopped && mainWindow().fileList.rowCount() > 0 && mainWindow().fileList.cell(1, 3) == "V" &&
        view->startButton()->isEnabled()) {
      stopped = true;
      captionWhileRunning = view->startButton()->text().toStdString();
      QTest::mouseClick(view->startButton(), Qt::LeftButton);
    }
  };
  QTest::mouseClick(view->startButton(), Qt::LeftButton);

  SCOPED_TRACE(logText());
  ASSERT_TRUE(stopped);
  EXPECT_EQ(captionWhileRunning, "Stop");
  EXPECT_FALSE(app().run.busy);
  EXPECT_EQ(view->startButton()->text().toStdString(), "Start");
  EXPECT_TRUE(view->startButton()->isEnabled());
  // The first location stopped early; the second was not called.
  int received = 0;
  for (int r = 1; r <= mainWindow().fileList.rowCount(); ++r)
    received += mainWindow().fileList.cell(r, 3) == "V";
  // At least the first file of North's eight days is in, and the stop comes before all eight.
  EXPECT_GE(received, 1);
  EXPECT_LT(received, 8);
  EXPECT_EQ(mainWindow().locationList.cell(2, 8), "-") << "shows it was not called";
  // The simulator saw no command for South, so the stop also kept the second location from being
  // called.
  EXPECT_TRUE(sim->commands("south").empty());
  bool logged = false;
  for (int r = 1; r <= mainWindow().runLog.rowCount(); ++r)
    logged |= mainWindow().runLog.cell(r, 2) == "Stopt by hand!";
  // Swaps the shown location to 1 to look at its log when the shown log lacks the message.
  int from = mainWindow().shownLocation, to = 1;
  if (!logged) {  // the log of location 1 may already sit in its buffer
    mainWindow().swapShownLocation(from, to);
    for (int r = 1; r <= mainWindow().runLog.rowCount(); ++r)
      logged |= mainWindow().runLog.cell(r, 2) == "Stopt by hand!";
  }
  EXPECT_TRUE(logged);
}

// After a full run the last location served, South, is the tab shown. Clicking a tab switches the
// file list and run log to that location: North's three days and South's two.
TEST_F(MainWindowViewRun, TabsShowEachLocationsFilesAfterARunOverTwoLocations) {
  startSimulator(3);
  realLink = std::make_unique<AsioLoggerLink>(host);
  open({location("north", "N1"), location("south", "S2")}, "UK", false, realLink.get());
  mainWindow().activate();
  QTest::mouseClick(view->startButton(), Qt::LeftButton);
  ASSERT_FALSE(app().run.busy);
  SCOPED_TRACE(logText());
  ASSERT_EQ(mainWindow().locationList.cell(1, 8), "V");
  ASSERT_EQ(mainWindow().locationList.cell(2, 8), "V");
  EXPECT_EQ(view->locationTabs()->count(), 2);
  EXPECT_EQ(view->locationTabs()->currentIndex(), 1);
  EXPECT_EQ(view->fileList()->model()->rowCount(), 2);  // south: two days

  QTabBar* tabs = view->locationTabs();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
  settle();
  EXPECT_EQ(mainWindow().shownLocation, 1);
  ASSERT_EQ(view->fileList()->model()->rowCount(), 3);  // north: three days
  for (int r = 0; r < 3; ++r) {
    // View column 2 is window column 3, the received mark.
    EXPECT_EQ(cellText(view->fileList(), r, 2), "V");
    EXPECT_EQ(cellText(view->fileList(), r, 8), "");  // the FTP column is not kept
  }
  EXPECT_GT(view->runLog()->model()->rowCount(), 0);

  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
  settle();
  EXPECT_EQ(mainWindow().shownLocation, 2);
  EXPECT_EQ(view->fileList()->model()->rowCount(), 2);
}

}  // namespace
}  // namespace vz::test
