/*
 * Drives the shown main window's overview page through real mouse clicks and checks what the page
 * draws. The fixture writes three locations to the program folder and gives the window's overview
 * a fake source: one health row per location, day totals for S2 only, the same three calls for
 * every code and a fixed today. It then builds and shows the view. Each test opens tab 3 with
 * choosePage and reads the page's table, chart, strip or labels, using the helpers that follow.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QChart>
#include <QHeaderView>
#include <QLineSeries>
#include <QScatterSeries>
#include <QTabBar>
#include <QTest>
#include <QTreeView>

#include <QLabel>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/App.h"
#include "config/SettingsFile.h"
#include "gui/views/MainWindowView.h"
#include "gui/views/OverviewPageView.h"
#include "gui/views/QtCallStrip.h"
#include "gui/views/QtLineChart.h"
#include "platform/DateTime.h"
#include "support/ConfigFiles.h"
#include "support/FakeHost.h"
#include "support/NullLink.h"
#include "ui/MainWindow.h"

namespace vz::test {
namespace {

// A fixed day number, so the test data and source.today do not depend on the real clock.
const int64_t kToday = DateTime{2026, 12, 13}.dayNumber();

// Clicks can post further events, so several rounds of processing let those posted while earlier
// ones were handled run before the checks.
void settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Centre of the row's column 0 cell in viewport coordinates, which is where clicks sent to the
// table's viewport need their point.
QPoint rowCentre(QTreeView* view, int row) {
  return view->visualRect(view->model()->index(row, 0)).center();
}

// Display text of column 0 for each row of the model set on the view, read in that model's row
// order.
std::vector<std::string> firstColumn(QTreeView* view) {
  std::vector<std::string> out;
  for (int r = 0; r < view->model()->rowCount(); ++r)
    out.push_back(view->model()->index(r, 0).data().toString().toStdString());
  return out;
}

// The chart's lines by series name: the number of pieces and the points of all of them.
struct Line {
  int pieces = 0;
  std::vector<QPointF> points;
};
// Each series adds one piece to the entry named after it, so a line drawn as three series gives
// pieces 3. Only XY series add points, appended in series order.
std::map<std::string, Line> linesOf(QtLineChart* chart) {
  std::map<std::string, Line> out;
  for (QAbstractSeries* s : chart->chart()->series()) {
    Line& line = out[s->name().toStdString()];
    ++line.pieces;
    if (auto* xy = qobject_cast<QXYSeries*>(s)) {
      const QList<QPointF> points = xy->points();
      line.points.insert(line.points.end(), points.begin(), points.end());
    }
  }
  return out;
}

class OverviewPageViewTest : public testing::Test {
 protected:
  void SetUp() override {
    // Three locations given as name and code; the health rows below use the same codes.
    folder.write({{"North", "N1"}, {"South", "S2"}, {"East", "E3"}});
    app = std::make_unique<App>(host, link);
    app->programFolder = folder.dir.path();
    app->autoMode = false;
    // An assert inside SetUp ends the test here if the settings cannot be read, before any window
    // is built.
    ASSERT_TRUE(readSettings(*app));
    window = std::make_unique<MainWindow>(*app);
    window->load();

    // The tests expect North to show as Good, South (failed, four days without data) as Bad and
    // East (one zero alarm) as Warn.
    LocationHealth north{.code = "N1", .name = "North", .lastResult = SessionResult::Served};
    LocationHealth south{.code = "S2", .name = "South", .lastResult = SessionResult::Failed};
    LocationHealth east{.code = "E3", .name = "East", .lastResult = SessionResult::Served};
    north.daysWithoutData = 0;
    south.daysWithoutData = 4;
    east.daysWithoutData = 0;
    east.zeroAlarms7 = 1;
    OverviewSource source;
    // Captures the three rows by value, so the function stays usable after SetUp's locals are
    // gone.
    source.locations = [=] { return std::vector<LocationHealth>{north, south, east}; };
    // Fields are day, two values and an alarm flag. The gaps at kToday - 3 and kToday - 1 split
    // the chart's lines, and the flag on kToday - 2 gives the single mark.
    source.days = [](const std::string& code, int) {
      if (code != "S2") return std::vector<DayTotals>{};
      return std::vector<DayTotals>{{kToday - 5, 10, 20, false},
                                    {kToday - 4, 30, 40, false},
                                    {kToday - 2, 50, 60, true},
                                    {kToday, 70, 80, false}};
    };
    // The same served, stopped and failed calls for every code; the strip is expected to draw them
    // as Good, Warn and Bad.
    source.calls = [](const std::string&, int) {
      return std::vector<CallMark>{
          {1, SessionResult::Served}, {2, SessionResult::Stopped}, {3, SessionResult::Failed}};
    };
    source.today = [] { return kToday; };
    // The source is set on the window before the view is built from it.
    window->overview.setSource(source);

    view = std::make_unique<MainWindowView>(*app, *window);
    view->show();
  }

  OverviewPageView* page() { return view->overview(); }
  void choosePage(int index) {
    QTabBar* tabs = view->pageTabs();
    // Clicks the tab's centre rather than setting the index, so the change goes the way a user's
    // click would.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    settle();
  }

  // Members are destroyed in reverse order, so view, window and app go before the link, host and
  // folder the app was built with.
  ProgramFolder folder;
  FakeHost host;
  NullLink link;
  std::unique_ptr<App> app;
  std::unique_ptr<MainWindow> window;
  std::unique_ptr<MainWindowView> view;
};

TEST_F(OverviewPageViewTest, ThePageShowsRowsColouredByHealthAndSortsOnAHeaderClick) {
  EXPECT_EQ(view->pageTabs()->tabText(3).toStdString(), "Overview");
  choosePage(3);
  ASSERT_EQ(window->currentPage, MainWindow::kOverviewPage);
  QTreeView* table = page()->table();
  ASSERT_TRUE(table->isVisible());
  // Initial order before any header click.
  EXPECT_EQ(firstColumn(table), (std::vector<std::string>{"East (E3)", "North (N1)", "South (S2)"}));
  // The colour of column 3, the column the header clicks below sort on.
  auto background = [table](int row) {
    return table->model()->index(row, 3).data(Qt::BackgroundRole).value<QColor>();
  };
  EXPECT_EQ(background(0), healthColour(Health::Warn, true));
  EXPECT_EQ(background(1), healthColour(Health::Good, true));
  EXPECT_EQ(background(2), healthColour(Health::Bad, true));

  QHeaderView* header = table->header();
  // Five pixels into section 3 from its left edge, at half the header's height.
  const QPoint daysColumn(header->sectionViewportPosition(3) + 5, header->height() / 2);
  // Two clicks on the same section leave it sorted descending, as the checks below expect, which
  // puts South's four days first.
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, daysColumn);
  settle();
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, daysColumn);
  settle();
  EXPECT_EQ(firstColumn(table).front(), "South (S2)");
  EXPECT_EQ(background(0), healthColour(Health::Bad, true));
  EXPECT_EQ(header->sortIndicatorSection(), 3);
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
}

TEST_F(OverviewPageViewTest, ChoosingARowDrawsItsChartWithGapsAndMarksAndItsStrip) {
  choosePage(3);
  QTreeView* table = page()->table();
  // Row 2 is South in the initial order.
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rowCentre(table, 2));  // South
  settle();
  // The window's list reports 3 for view row 2; the next test shows the same offset of one (view
  // row 0, window row 1).
  ASSERT_EQ(window->overview.healthList.selectedRow(), 3);

  ASSERT_TRUE(page()->chart()->isVisible());
  // Lines from S2's day totals in the fake source, grouped by series name.
  const auto lines = linesOf(page()->chart());
  // Days 54..55 hold values, 56 is missing, 57 and 59 stand alone: three pieces per line.
  ASSERT_EQ(lines.count("CI"), 1u);
  EXPECT_EQ(lines.at("CI").pieces, 3);
  EXPECT_EQ(lines.at("CI").points, (std::vector<QPointF>{{54, 10}, {55, 30}, {57, 50}, {59, 70}}));
  EXPECT_EQ(lines.at("CO").pieces, 3);
  ASSERT_EQ(lines.count("marks"), 1u);
  // One mark at the flagged day, drawn at height 0.
  EXPECT_EQ(lines.at("marks").points, (std::vector<QPointF>{{57, 0}}));

  // One colour per fake call, in the source's order.
  EXPECT_EQ(page()->strip()->colours(),
            (std::vector<QColor>{healthColour(Health::Good, false), healthColour(Health::Warn, false),
                                 healthColour(Health::Bad, false)}));
  EXPECT_FALSE(page()->stripLabel()->text().isEmpty());
}

TEST_F(OverviewPageViewTest, ADoubleClickSelectsTheLocationOnTheGeneralPage) {
  choosePage(3);
  QTreeView* table = page()->table();
  const QPoint north = rowCentre(table, 1);
  // A single click first selects the row, as a real double click begins with one.
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, north);
  QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, north);
  settle();
  // The double click switches to page tab 0.
  EXPECT_EQ(view->pageTabs()->currentIndex(), 0);
  EXPECT_EQ(window->locationList.selectedRow(), 1);
  EXPECT_TRUE(view->locationList()->selectionModel()->isRowSelected(0, {}));
  // The overview page is no longer the one shown.
  EXPECT_FALSE(table->isVisible());
}

}  // namespace
}  // namespace vz::test

namespace vz::test {
namespace {

TEST_F(OverviewPageViewTest, NoHeaderOrLabelIsCutInAnyLanguage) {
  // Each language the window offers, with SCOPED_TRACE naming the one that fails.
  for (const char* language : {"NL", "UK", "DL", "FR", "IT"}) {
    SCOPED_TRACE(language);
    window->chooseLanguage(language);
    choosePage(3);
    QTreeView* table = page()->table();
    // The table must have rows before column widths are measured.
    ASSERT_GT(table->model()->rowCount(), 0);
    const QFontMetrics metrics = table->header()->fontMetrics();
    for (int c = 0; c < table->model()->columnCount(); ++c) {
      const QString header = table->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
      // Each section must be at least as wide as its header text in the header's font.
      EXPECT_GE(table->header()->sectionSize(c), metrics.horizontalAdvance(header)) << header.toStdString();
    }
    // Each label must fit its text and must not overlap the chart or the strip.
    for (QLabel* label : {page()->chartLabel(), page()->stripLabel()}) {
      EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
          << label->text().toStdString();
      for (QWidget* other : std::initializer_list<QWidget*>{page()->chart(), page()->strip()})
        EXPECT_FALSE(label->geometry().intersects(other->geometry())) << label->text().toStdString();
    }
  }
}

}  // namespace
}  // namespace vz::test
