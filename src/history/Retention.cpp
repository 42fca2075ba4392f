/*
 * Prunes what falls outside the kept days after a run. The session log files in SesLog go by the
 * date in their names, and the history loses sessions and closed incidents older than the cutoff.
 * A failure in the first step is logged, and the history is still pruned.
 */
#include "history/Retention.h"

#include <exception>
#include <filesystem>
#include <string>

#include "base/App.h"
#include "base/ErrorLog.h"
#include "base/ProgramFolder.h"
#include "history/HistoryDb.h"
#include "history/SessionRecording.h"
#include "platform/Host.h"

namespace fs = std::filesystem;

namespace vz {

namespace {

constexpr int64_t kMsPerDay = 86400000;

// The day a session log was written, from its name; false for any other name.
bool sessionLogDay(const std::string& name, int64_t& day) {
  // The 18 characters are "SL", twelve digits and ".LOG". Only digits 2 to 7 set the day, as yy,
  // mm and dd, with the year 2000 plus yy.
  if (name.size() != 18 || name.compare(0, 2, "SL") != 0 || name.compare(14, 4, ".LOG") != 0) return false;
  for (size_t i = 2; i < 14; ++i)
    if (name[i] < '0' || name[i] > '9') return false;
  DateTime t;
  t.year = 2000 + std::stoi(name.substr(2, 2));
  t.month = std::stoi(name.substr(4, 2));
  t.day = std::stoi(name.substr(6, 2));
  if (!t.valid()) return false;
  day = t.dayNumber();
  return true;
}

}  // namespace

int pruneSessionLogs(const std::string& folder, int64_t firstKeptDay) {
  int removed = 0;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    int64_t day = 0;
    if (!entry.is_regular_file(ec) || !sessionLogDay(entry.path().filename().string(), day)) continue;
    // Days before firstKeptDay go, and that day itself stays. A failed remove leaves ec set, so
    // the call throws after the loop.
    if (day < firstKeptDay && fs::remove(entry.path(), ec)) ++removed;
  }
  if (ec) throw fs::filesystem_error("session logs", folder, ec);
  return removed;
}

int pruneHistory(HistoryDb& history, int64_t cutoffMs) {
  SqliteDatabase& db = history.database();
  SqliteTransaction transaction(db);
  // For each location this keeps the newest session, the newest one that reached the logger, and
  // those holding a file of its newest data day. The overview's last result, last contact and data
  // day therefore survive. Stored files go with their sessions by cascade.
  SqliteStatement sessions(db, R"(
DELETE FROM sessions WHERE end_ms < ?1
  AND id NOT IN (SELECT MAX(id) FROM sessions GROUP BY code)
  AND id NOT IN (SELECT MAX(id) FROM sessions WHERE reached = 1 GROUP BY code)
  AND id NOT IN (SELECT f.session_id FROM stored_files f
                 JOIN (SELECT code, MAX(day) AS day FROM stored_files GROUP BY code) newest
                   ON f.code = newest.code AND f.day = newest.day))");
  sessions.bind(1, cutoffMs).run();
  // This is read before the incidents delete, so it counts only the sessions removed.
  SqliteStatement changes(db, "SELECT changes()");
  const int removed = changes.step() ? static_cast<int>(changes.integer(0)) : 0;
  // Open incidents stay, however old.
  SqliteStatement incidents(db, "DELETE FROM incidents WHERE closed_ms IS NOT NULL AND closed_ms < ?1");
  incidents.bind(1, cutoffMs).run();
  transaction.commit();
  return removed;
}

void PruneAfterRun(App& app) {
  const int keepDays = app.settings.keepDays;
  if (keepDays <= 0 || app.host.ending() || !app.run.outcome.stopSignal.empty()) return;
  const DateTime now = app.host.now();
  try {
    const std::string folder = joinPath(app.settings.dataFolder, "SesLog");
    std::error_code ec;
    if (!app.settings.dataFolder.empty() && fs::is_directory(folder, ec))
      pruneSessionLogs(folder, now.dayNumber() - keepDays);
  } catch (const std::exception& e) {
    WriteErrorLogOnly(app, std::string("Retention.PruneAfterRun  ") + e.what());
  }
  HistoryDb* db = openHistory(app);  // a history that cannot be had has been logged
  if (!db) return;
  try {
    // The product is int64_t. For example, 30 days gives a cutoff 2,592,000,000 ms before now.
    pruneHistory(*db, now.epochMs() - keepDays * kMsPerDay);
  } catch (const std::exception& e) {
    WriteErrorLogOnly(app, std::string("Retention.PruneAfterRun  ") + e.what());
  }
}

}  // namespace vz
