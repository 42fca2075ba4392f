#include "startup/StatusCommand.h"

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

namespace vz {

namespace {

int staleCount(const std::vector<LocationHealth>& rows) {
  int n = 0;
  for (const LocationHealth& r : rows) n += r.stale ? 1 : 0;
  return n;
}

}  // namespace

int runStatusCommand(bool json, std::ostream& out, std::ostream& err) {
  try {
    QuietHost host;
    AsioLoggerLink link(host);
    App app(host, link);
    app.AutoMode = true;
    app.programFolder = findProgramFolder(nullptr);
    if (!SettingsFileExists(app)) {
      err << "veruzudive: no VERuzudive.ini in " << app.programFolder << "\n";
      return 2;
    }
    ReadConnectINI(app);
    ReadPhoneINI(app);

    const std::string path = joinPath(app.programFolder, HistoryDb::kFileName);
    std::unique_ptr<HistoryDb> db = HistoryDb::openForReading(path);
    // Without a history the data files on disk still tell each location's newest day.
    if (!db && !json)
      out << "No collection history yet in " << app.programFolder << "; data days from the data files.\n";
    const DateTime now = host.now();
    const std::vector<LocationHealth> rows = overviewRows(
        db.get(), overviewLocations(app, db.get()), app.settings.StaleDays, now.dayNumber(), now.epochMs());
    out << (json ? statusJson(rows, app.settings.StaleDays, now.epochMs())
                 : statusText(rows, app.settings.StaleDays));
    return staleCount(rows) > 0 ? 1 : 0;
  } catch (const std::exception& e) {
    err << "veruzudive: the collection history cannot be read: " << e.what() << "\n";
    return 2;
  }
}

}  // namespace vz
