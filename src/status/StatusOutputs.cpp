/*
 * Writes the status site and the Prometheus metrics file at two moments. After each location,
 * StatusAfterLocations writes status.json, the index and only that location's page, using rows
 * that SiteRows keeps across the run. At the end of the run, WriteStatusAfterRun writes every page
 * and, when a history is open, the metrics. siteOf wraps the rows into a SiteInput. writeSite
 * hands the site writer a ChartSource that reads chart data from the history, or builds empty days
 * when there is no history. A failure only adds a line to the error log and never reaches the run.
 */
#include "status/StatusOutputs.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <map>
#include <optional>

#include "base/App.h"
#include "base/ErrorLog.h"
#include "base/ProgramFolder.h"
#include "history/HistoryDb.h"
#include "history/HistoryQueries.h"
#include "history/SessionRecording.h"
#include "history/StatusReport.h"
#include "platform/Host.h"
#include "status/AtomicFile.h"
#include "status/PrometheusText.h"
#include "status/StatusSite.h"

namespace vz {

namespace {

// The location page's chart covers 60 days and its call strip shows the last 60 calls.
constexpr int kChartDays = 60;
constexpr int kStripCalls = 60;

// An empty setting means the output is off. Backslashes become kSep, and a relative path is joined
// to the program folder; for example "status\\web" becomes a folder below programFolder.
std::string folderSetting(const App& app, const std::string& setting) {
  if (setting.empty()) return {};
  std::string dir = setting;
  for (char& c : dir)
    if (c == '\\') c = kSep;
  return std::filesystem::path(dir).is_absolute() ? dir : joinPath(app.programFolder, dir);
}

// The status is never the run's news: a failure leaves no trace beyond the error log.
void logQuietly(App& app, const std::string& line) {
  // WriteErrorLogOnly could replace app.lastMessage, so the message is saved first and restored
  // after.
  const std::string lastMessage = app.lastMessage;
  WriteErrorLogOnly(app, line);
  app.lastMessage = lastMessage;
}

SiteInput siteOf(const App& app, const DateTime& now, std::vector<LocationHealth> rows) {
  SiteInput site;
  site.language = app.settings.language;
  site.staleDays = app.settings.staleDays;
  site.nowMs = now.epochMs();
  site.rows = std::move(rows);
  return site;
}

// Reads every row from scratch, with no kept state.
std::vector<LocationHealth> allRows(const App& app, HistoryDb* db, const DateTime& now) {
  return overviewRows(db, overviewLocations(app, db), app.settings.staleDays, now.dayNumber(), now.epochMs());
}

bool writeSite(const std::string& folder, HistoryDb* db, const SiteInput& site, int64_t today,
               const std::optional<std::string>& onlyCode, std::string& failure) {
  // The lambda runs once for each page written. Without a history it gives 60 days with empty
  // totals, from today - 59 to today (today 20000 gives 19941 to 20000), so the chart still spans
  // the full period.
  const ChartSource charts = [db, today](const std::string& code) {
    LocationCharts c;
    if (db) {
      c.days = dayTotals(*db, code, today, kChartDays);
      c.calls = lastCalls(*db, code, kStripCalls);
    } else {
      for (int64_t d = today - kChartDays + 1; d <= today; ++d) c.days.push_back(DayTotals{d, {}, {}, false});
    }
    return c;
  };
  return writeStatusSite(folder, site, statusJson(site.rows, site.staleDays, site.nowMs), charts, onlyCode,
                         failure);
}

// What the history tells of each location's calls, and which were called in this run.
std::vector<MetricsLocation> metricsLocations(App& app, HistoryDb& db,
                                              const std::vector<LocationHealth>& rows, int64_t runStartMs,
                                              MetricsRun& run) {
  // Per code: the start of the latest session, and the end of the latest one whose result is
  // "served".
  SqliteStatement times(
      db.database(),
      "SELECT max(start_ms), max(CASE WHEN result = 'served' THEN end_ms END) FROM sessions "
      "WHERE code = ?");
  // Takes the newest session of a code; its second column is 1 only when that session began at or
  // after the run's start.
  SqliteStatement newest(db.database(),
                         "SELECT files_failed, start_ms >= ?2, result FROM sessions WHERE code = ?1 "
                         "ORDER BY start_ms DESC LIMIT 1");
  // Attempts per location come from this run's tallies, keyed by historyCode to match h.code.
  std::map<std::string, int> attempts;
  for (int nr = 1; nr <= app.locationCount && nr < static_cast<int>(app.locations.size()); ++nr)
    if (const LocationTally* t = app.run.findTally(nr)) attempts[historyCode(app.location(nr))] = t->calls;

  std::vector<MetricsLocation> out;
  for (const LocationHealth& h : rows) {
    MetricsLocation m;
    m.health = h;
    times.bind(1, h.code);
    if (times.step()) {
      m.lastCallMs = times.maybeInteger(0);
      m.lastSuccessMs = times.maybeInteger(1);
    }
    // The statement is reset after each row so it can be bound again for the next code.
    times.reset();
    newest.bind(1, h.code).bind(2, runStartMs);
    if (newest.step()) {
      m.filesFailed = static_cast<int>(newest.integer(0));
      // Only a session of this run counts toward served or failed. "served" and "partly" count as
      // served; any other result counts as failed.
      if (newest.integer(1) != 0) {
        // operator[] gives 0 for a code with no tally in this run.
        m.attempts = attempts[h.code];
        const std::string result = newest.text(2);
        (result == "served" || result == "partly" ? run.served : run.failed) += 1;
      }
    }
    newest.reset();
    out.push_back(std::move(m));
  }
  return out;
}

}  // namespace

std::string statusFolder(const App& app) {
  return folderSetting(app, app.settings.statusFolder);
}

std::string metricsFolder(const App& app) {
  return folderSetting(app, app.settings.metricsFolder);
}

// With no folder set, nothing is written and the kept rows are forgotten, so a later update reads
// every row again.
void StatusAfterLocations::write(App& app, int nr) {
  const std::string folder = statusFolder(app);
  if (folder.empty()) {
    m_rows.forget();
    return;
  }
  try {
    // Recording the session opened the history, or logged why it could not.
    HistoryDb* db = app.history.get();
    const DateTime now = app.host.now();
    const SiteInput site = siteOf(app, now, m_rows.update(app, db, nr, now.dayNumber(), now.epochMs()));
    std::string failure;
    // The result is ignored on purpose: this write is quiet, and the end of the run writes
    // everything again and reports any failure. Only this location's page is rewritten, along with
    // status.json and the index.
    writeSite(folder, db, site, now.dayNumber(), historyCode(app.location(nr)), failure);
  } catch (const std::exception&) {
    // The end of the run tries again and says what went wrong.
    m_rows.forget();
  }
}

// Passing nr 0 skips SiteRows' check of a single location's turn, so only rows that others changed
// or that went stale are read again.
std::vector<LocationHealth> StatusAfterLocations::rowsAtEnd(const App& app, HistoryDb* db,
                                                            const DateTime& now) {
  // Every location's own turn has been seen; only what others changed since is read again.
  return m_rows.update(app, db, 0, now.dayNumber(), now.epochMs());
}

// A new object each time has an empty SiteRows, so every row is read anew.
void WriteStatusAfterLocation(App& app, int nr) {
  StatusAfterLocations().write(app, nr);
}

// Returns at once when both outputs are off. When openHistory gives no history, the site is still
// written with empty charts, but the metrics are skipped.
void WriteStatusAfterRun(App& app, const RunSpan& span, StatusAfterLocations* kept) {
  const std::string folder = statusFolder(app);
  const std::string metrics = metricsFolder(app);
  if (folder.empty() && metrics.empty()) return;
  try {
    HistoryDb* db = openHistory(app);
    const DateTime now = app.host.now();
    const SiteInput site = siteOf(app, now, kept ? kept->rowsAtEnd(app, db, now) : allRows(app, db, now));
    std::string failure;
    if (!folder.empty() && !writeSite(folder, db, site, now.dayNumber(), std::nullopt, failure))
      logQuietly(app, "StatusSite.Write  " + failure);
    if (metrics.empty() || !db) return;
    MetricsRun run{span.startMs, now.epochMs(), 0, 0, 0};
    const std::vector<MetricsLocation> locations = metricsLocations(app, *db, site.rows, span.startMs, run);
    // Locations neither served nor failed count as not called, never below zero: 10 wanted, 6
    // served and 3 failed give 1.
    run.notCalled = std::max(0, span.wanted - run.served - run.failed);
    std::error_code ec;
    const std::string path = joinPath(metrics, "veruzudive.prom");
    if (!writeFileAtomically(path, prometheusText(locations, run), ec))
      logQuietly(app, "Prometheus.Write  " + path + ": " + ec.message());
  } catch (const std::exception& e) {
    logQuietly(app, std::string("StatusSite.Write  ") + e.what());
  }
}

}  // namespace vz
