/*
 * Builds the folder overview behind --status and --check without a window. readFolderStatus sets
 * up a quiet host and link, reads the settings, location list and history, and returns one row per
 * location plus rows for refused ones; the two commands turn these rows into text, JSON or one
 * monitoring line and an exit code.
 */
#include "startup/StatusCommand.h"

#include <algorithm>
#include <exception>
#include <ostream>

#include "base/App.h"
#include "base/ProgramFolder.h"
#include "config/LocationFile.h"
#include "config/SettingsFile.h"
#include "history/HistoryDb.h"
#include "history/HistoryQueries.h"
#include "history/SessionRecording.h"
#include "history/StatusReport.h"
#include "platform/QuietHost.h"
#include "session/link/AsioLoggerLink.h"
#include "status/MonitoringCheck.h"

namespace vz {

namespace {

// The number of stale rows; any at all makes --status exit with 1.
int staleCount(const std::vector<LocationHealth>& rows) {
  int n = 0;
  for (const LocationHealth& r : rows) n += r.stale ? 1 : 0;
  return n;
}

}  // namespace

FolderStatus readFolderStatus() {
  QuietHost host;
  AsioLoggerLink link(host);
  App app(host, link);
  app.autoMode = true;
  app.programFolder = findProgramFolder(nullptr);
  FolderStatus status;
  status.folder = app.programFolder;
  // Without a settings file only the folder is filled in and hasSettings stays false.
  if (!SettingsFileExists(app)) return status;
  status.hasSettings = true;
  readSettings(app);
  readLocationList(app);

  const std::string path = joinPath(app.programFolder, HistoryDb::kFileName);
  // A null database means no history file; the overview queries are given null and work from the
  // data files instead.
  std::unique_ptr<HistoryDb> db = HistoryDb::openForReading(path);
  status.hasHistory = db != nullptr;
  // Without a history the data files on disk still tell each location's newest day.
  const DateTime now = host.now();
  status.staleDays = app.settings.staleDays;
  status.nowMs = now.epochMs();
  status.rows = overviewRows(db.get(), overviewLocations(app, db.get()), status.staleDays, now.dayNumber(),
                             status.nowMs);
  // The list's locations the program does not use are shown too, with the reason.
  for (const RefusedLocation& r : app.refusedLocations) {
    // A refused location gets a row with only its code, its name and the reason it is not used.
    LocationHealth row;
    row.code = r.code;
    row.name = r.name;
    row.lastReason = "not used: " + r.reason;
    status.rows.push_back(std::move(row));
  }
  return status;
}

int runStatusCommand(bool json, std::ostream& out, std::ostream& err) {
  try {
    const FolderStatus status = readFolderStatus();
    if (!status.hasSettings) {
      err << "veruzudive: no VERuzudive.ini in " << status.folder << "\n";
      return 2;
    }
    // The note about the missing history goes only to the text output, so the JSON output stays
    // plain JSON.
    if (!status.hasHistory && !json)
      out << "No collection history yet in " << status.folder << "; data days from the data files.\n";
    out << (json ? statusJson(status.rows, status.staleDays, status.nowMs)
                 : statusText(status.rows, status.staleDays));
    // Exit 1 when any row is stale, otherwise 0.
    return staleCount(status.rows) > 0 ? 1 : 0;
  } catch (const std::exception& e) {
    // A history that exists but cannot be read gives exit 2.
    err << "veruzudive: the collection history cannot be read: " << e.what() << "\n";
    return 2;
  }
}

int runCheckCommand(std::optional<int> warningDays, std::optional<int> criticalDays, std::ostream& out) {
  CheckOutcome outcome;
  try {
    const FolderStatus status = readFolderStatus();
    if (!status.hasSettings) {
      outcome = unknownCheck("no VERuzudive.ini in " + status.folder);
    } else {
      CheckThresholds t;
      // With STALEDAYS 7: no options give warning 7 and critical 7; --critical 5 alone gives 5 and
      // 5; --critical 10 alone gives 7 and 10; --warning 10 alone gives 10 and 10.
      t.warningDays =
          warningDays.value_or(criticalDays ? std::min(status.staleDays, *criticalDays) : status.staleDays);
      t.criticalDays = criticalDays.value_or(std::max(status.staleDays, t.warningDays));
      outcome = monitoringCheck(status.rows, t);
    }
  } catch (const std::exception& e) {
    outcome = unknownCheck(std::string("the collection history cannot be read: ") + e.what());
  }
  out << outcome.line << "\n";
  // The state's value is the exit code.
  return static_cast<int>(outcome.state);
}

}  // namespace vz
