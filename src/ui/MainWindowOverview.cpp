// The page chooser and the Overview page: its rows, the chosen location's chart, and the
// way back to that location on the General page.
#include <algorithm>
#include <exception>
#include <memory>

#include "base/App.h"
#include "base/ErrorLog.h"
#include "base/ProgramFolder.h"
#include "history/HistoryDb.h"
#include "history/HistoryQueries.h"
#include "history/SessionRecording.h"
#include "platform/Host.h"
#include "ui/MainWindow.h"

namespace vz {

namespace {

// The history as the run keeps it open, else the file read-only; null when there is none
// yet or it cannot be read (then with a line in the error log).
std::shared_ptr<HistoryDb> readHistory(App& app) {
  if (app.history) return app.history;
  try {
    return HistoryDb::openForReading(joinPath(app.programFolder, HistoryDb::kFileName));
  } catch (const std::exception& e) {
    WriteErrorLog(app, failureText(app, "FrmComm.Overview", e.what()));
  }
  return nullptr;
}

template <typename Query>
auto askHistory(App& app, Query query) -> decltype(query(std::declval<HistoryDb&>())) {
  try {
    if (std::shared_ptr<HistoryDb> db = readHistory(app)) return query(*db);
  } catch (const std::exception& e) {
    WriteErrorLog(app, failureText(app, "FrmComm.Overview", e.what()));
  }
  return {};
}

}  // namespace

OverviewSource MainWindow::historySource() {
  App& app = m_app;
  OverviewSource source;
  source.locations = [&app] {
    const DateTime now = app.host.now();
    auto rows = [&app, &now](HistoryDb* db) {
      return overviewRows(db, overviewLocations(app, db), app.settings.staleDays, now.dayNumber(),
                          now.epochMs());
    };
    try {
      return rows(readHistory(app).get());
    } catch (const std::exception& e) {
      WriteErrorLog(app, failureText(app, "FrmComm.Overview", e.what()));
    }
    // A history that cannot be read still leaves the data files on disk to tell each
    // location's newest day.
    try {
      return rows(nullptr);
    } catch (const std::exception& e) {
      WriteErrorLog(app, failureText(app, "FrmComm.Overview", e.what()));
    }
    return std::vector<LocationHealth>{};
  };
  source.days = [&app](const std::string& code, int days) {
    const int64_t today = app.host.now().dayNumber();
    return askHistory(app, [&](HistoryDb& db) { return dayTotals(db, code, today, days); });
  };
  source.calls = [&app](const std::string& code, int count) {
    return askHistory(app, [&](HistoryDb& db) { return lastCalls(db, code, count); });
  };
  source.today = [&app] { return app.host.now().dayNumber(); };
  return source;
}

void MainWindow::choosePage(int page) {
  currentPage = page;
  // The history changes with every run: the page reads it afresh each time it is chosen.
  if (page == kOverviewPage) overview.load();
}

void MainWindow::chooseOverviewRow(int row) {
  if (row != overview.healthList.selectedRow()) overview.select(row);
}

void MainWindow::goToOverviewLocation(int row) {
  const LocationHealth* h = overview.location(row);
  if (!h) return;
  const int rows = std::min<int>(locationList.rowCount(), m_app.locationCount);
  // A code used twice is told apart by the name the history kept with it.
  for (const bool byName : {true, false}) {
    for (int i = 1; i <= rows; ++i) {
      const LocationRecord& loc = m_app.location(i);
      if (historyCode(loc) != h->code || (byName && loc.name != h->name)) continue;
      locationList.select(i);
      focusLocationList = true;
      currentPage = 0;
      return;
    }
  }
}

void MainWindow::sortOverview(int column) {
  overview.sortBy(column);
}

}  // namespace vz
