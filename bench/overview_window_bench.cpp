// The Overview page of a fleet in the program's own window, drawing included: a program
// folder with 512 locations and a year of history (512 x 365 sessions), the window built
// and shown as main() builds it, on a display. Times
//   (a) a click on the Overview tab until the table with its 512 rows has been painted;
//   (b) a click on a row until the chart of that location has been painted.
// A paint counts when the view's viewport handled its Paint event; the time taken is the
// end of the last paint that followed the click (the views paint again when their layout
// settles, so the last one is waited for).
//
//   xvfb-run -a -s "-screen 0 1024x768x24" build/bench/overview_window_bench [REPEATS]
#include <QApplication>
#include <QChart>
#include <QEvent>
#include <QGuiApplication>
#include <QTabBar>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FleetHistory.h"
#include "base/App.h"
#include "gui/services/QtHost.h"
#include "gui/services/QtWindowShell.h"
#include "gui/views/MainWindowView.h"
#include "gui/views/OverviewPageView.h"
#include "gui/views/QtLineChart.h"
#include "platform/DateTime.h"
#include "startup/CommandLine.h"
#include "startup/Main.h"
#include "support/ConfigFiles.h"
#include "support/NullLink.h"
#include "ui/MainWindow.h"

namespace {

using Clock = std::chrono::steady_clock;

// The views have settled when none of them painted for this long.
constexpr auto kQuiet = std::chrono::milliseconds(150);
constexpr auto kGiveUp = std::chrono::seconds(20);

// Counts the Paint events a viewport handled.
class PaintWatch : public QObject {
 public:
  explicit PaintWatch(QWidget* viewport) { viewport->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
  long paints = 0;
};

// Runs the event loop until every watched view painted after `since` and then stayed quiet;
// the time from `since` to the end of the last paint, or -1 when a view never painted.
double msUntilPainted(Clock::time_point since, std::vector<PaintWatch*> watches) {
  std::vector<long> before;
  for (PaintWatch* w : watches) before.push_back(w->paints);
  auto painted = [&] {
    long total = 0;
    for (size_t i = 0; i < watches.size(); ++i) {
      if (watches[i]->paints == before[i]) return -1L;
      total += watches[i]->paints;
    }
    return total;
  };
  long seen = -1;
  Clock::time_point lastPaint{};
  for (;;) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    const auto now = Clock::now();
    const long total = painted();
    if (total != seen && total >= 0) {
      seen = total;
      lastPaint = now;  // the paint happened inside the processing that just returned
    }
    if (seen >= 0 && now - lastPaint > kQuiet) break;
    if (now - since > kGiveUp) return -1;
    QThread::usleep(200);
  }
  return std::chrono::duration<double, std::milli>(lastPaint - since).count();
}

void settle() {
  const auto until = Clock::now() + kQuiet;
  while (Clock::now() < until) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QThread::usleep(500);
  }
}

void clickTab(QTabBar* tabs, int page) {
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
}

std::vector<vz::test::LocationSpec> fleetList() {
  std::vector<vz::test::LocationSpec> list;
  for (int l = 1; l <= vz::bench::kFleetLocations; ++l)
    list.push_back({.name = vz::bench::fleetName(l),
                    .code = vz::bench::fleetCode(l),
                    .subfolder = vz::bench::fleetCode(l)});
  return list;
}

void printSpread(const char* label, std::vector<double> v) {
  std::sort(v.begin(), v.end());
  std::printf("%s (%zu times), min / median / max: %.1f / %.1f / %.1f ms\n", label, v.size(), v.front(),
              v[v.size() / 2], v.back());
}

// Times the page on the shown window; 0 when every step showed what it should.
int measure(vz::QtWindowShell& shell, int repeats) {
  vz::MainWindowView* view = shell.mainView();
  if (!view) {
    std::fprintf(stderr, "the main window did not open\n");
    return 1;
  }
  for (auto until = Clock::now() + kGiveUp; Clock::now() < until;) {
    QCoreApplication::processEvents();
    if (view->windowHandle() && view->windowHandle()->isExposed()) break;
  }
  settle();

  QTreeView* table = view->overview()->table();
  vz::QtLineChart* chart = view->overview()->chart();
  PaintWatch tablePaints(table->viewport());
  PaintWatch chartPaints(chart->viewport());
  QTabBar* tabs = view->pageTabs();
  const int overviewPage = vz::MainWindow::kOverviewPage;

  // (a) General page, then a click on Overview until its table has been painted.
  auto openOverview = [&](std::vector<PaintWatch*> watches) {
    clickTab(tabs, 0);
    settle();
    const auto start = Clock::now();
    clickTab(tabs, overviewPage);
    return msUntilPainted(start, std::move(watches));
  };
  std::vector<double> open;
  for (int i = 0; i < repeats; ++i) {
    const double ms = openOverview({&tablePaints});
    if (ms < 0 || table->model()->rowCount() != vz::bench::kFleetLocations) {
      std::fprintf(stderr, "the Overview page did not show its %d rows (%d)\n", vz::bench::kFleetLocations,
                   table->model()->rowCount());
      return 1;
    }
    std::printf("open %d: %.1f ms\n", i + 1, ms);
    open.push_back(ms);
  }

  // (b) A click on a row until that location's chart has been painted; a different row
  // each time, scrolled into view beforehand.
  std::vector<double> chartMs;
  for (int i = 0; i < repeats; ++i) {
    const int row = (i * 41 + 3) % vz::bench::kFleetLocations;
    const QModelIndex index = table->model()->index(row, 0);
    table->scrollTo(index);
    settle();
    const auto start = Clock::now();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(index).center());
    const double ms = msUntilPainted(start, {&chartPaints});
    const vz::LocationHealth* chosen = shell.mainWindow()->overview.location(row + 1);
    if (ms < 0 || shell.mainWindow()->overview.healthList.selectedRow() != row + 1 || !chosen ||
        !shell.mainWindow()->overview.dayChart.visible || chart->chart()->series().isEmpty()) {
      std::fprintf(stderr, "row %d was not chosen or its chart not drawn\n", row + 1);
      return 1;
    }
    std::printf("chart of %s (row %d): %.1f ms\n", chosen->code.c_str(), row + 1, ms);
    chartMs.push_back(ms);
  }

  // (a) again, now with a location chosen: the page draws its chart as well.
  std::vector<double> openChosen;
  for (int i = 0; i < repeats; ++i) {
    const double ms = openOverview({&tablePaints, &chartPaints});
    if (ms < 0) {
      std::fprintf(stderr, "the Overview page with a chosen location did not paint\n");
      return 1;
    }
    openChosen.push_back(ms);
  }

  printSpread("(a) Overview tab clicked until the 512-row table was painted", open);
  printSpread("(b) row clicked until its chart was painted", chartMs);
  printSpread("(a') Overview tab clicked, a location chosen, until table and chart were painted", openChosen);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 12;
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
  QApplication qapp(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));

  vz::test::ProgramFolder folder;
  folder.write(fleetList());
  const int64_t today = vz::systemNow().dayNumber();
  {
    const auto start = Clock::now();
    vz::bench::writeFleetHistory(folder.dir.file("history.sqlite"), today);
    std::printf("history of %d locations x %d days written in %.1f s\n", vz::bench::kFleetLocations,
                vz::bench::kFleetDays, std::chrono::duration<double>(Clock::now() - start).count());
  }

  vz::QtHost host;
  vz::test::NullLink link;
  vz::App app(host, link);
  app.programFolder = folder.dir.path();
  app.exeName = "veruzudive";
  app.commandLine = vz::ArgumentText({});
  host.setUnattended([] { return false; }, {});
  vz::QtWindowShell shell(app, host);
  app.shell = &shell;
  vz::Main(app);
  // The figures are taken from inside the event loop, as the program runs after start-up
  // (the start-up splash goes away only once the loop runs).
  int rc = 1;
  QTimer::singleShot(0, &qapp, [&] {
    rc = measure(shell, repeats);
    QApplication::exit(0);
  });
  QApplication::exec();
  return rc;
}
