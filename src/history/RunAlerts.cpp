#include "history/RunAlerts.h"

#include <exception>
#include <string>
#include <vector>

#include "base/App.h"
#include "base/ErrorLog.h"
#include "history/HistoryDb.h"
#include "history/HistoryIncidents.h"
#include "history/HistoryQueries.h"
#include "history/SessionRecording.h"
#include "history/StaleAlerts.h"
#include "platform/Host.h"

namespace vz {

namespace {

// The listed locations in list order, as overviewLocations gives them.
std::vector<const LocationRecord*> listedLocations(const App& app) {
  std::vector<const LocationRecord*> out;
  for (int nr = 1; nr <= app.locationCount && nr < static_cast<int>(app.locations.size()); ++nr)
    if (!app.locations[static_cast<size_t>(nr)].name.empty())
      out.push_back(&app.locations[static_cast<size_t>(nr)]);
  return out;
}

}  // namespace

void SendAlertsAfterRun(App& app) {
  // A program told to end by a signal ends without mailing; the next run judges again.
  if (app.settings.staleDays <= 0 || app.host.ending() || !app.run.outcome.stopSignal.empty()) return;
  HistoryDb* db = openHistory(app);  // a history that cannot be had has been logged
  if (!db) return;
  try {
    const DateTime now = app.host.now();
    const std::vector<LocationHealth> rows =
        overviewRows(db, overviewLocations(app, db), app.settings.staleDays, now.dayNumber(), now.epochMs());
    const std::vector<const LocationRecord*> records = listedLocations(app);
    std::vector<AlertTarget> targets;
    for (size_t k = 0; k < rows.size() && k < records.size(); ++k)
      targets.push_back({rows[k], alertRecipients(app.settings, *records[k])});
    HistoryIncidents incidents(*db);
    SendStaleAlerts(app, targets, incidents);
  } catch (const std::exception& e) {
    WriteErrorLogOnly(app, std::string("StaleAlerts.SendAlertsAfterRun  ") + e.what());
  }
}

}  // namespace vz
