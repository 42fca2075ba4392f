#include "history/RunAlerts.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

#include "base/App.h"
#include "base/ErrorLog.h"
#include "base/ProgramFolder.h"
#include "history/HistoryDb.h"
#include "history/HistoryIncidents.h"
#include "history/HistoryQueries.h"
#include "history/StaleAlerts.h"
#include "platform/Host.h"

namespace vz {

namespace {

std::string stampOf(const DateTime& t) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return stamp;
}

// The history knows a location by its code, or by its name when it has none.
std::string incidentCode(const LocationRecord& loc) {
  return loc.locatiecode.empty() ? loc.naam : loc.locatiecode;
}

}  // namespace

void SendAlertsAfterRun(App& app) {
  if (app.settings.StaleDays <= 0 || app.host.ending()) return;
  try {
    const DateTime now = app.host.now();
    std::string setAside;
    const auto db =
        HistoryDb::openForWriting(joinPath(app.programFolder, HistoryDb::kFileName), stampOf(now), setAside);
    std::vector<OverviewLocation> locations;
    std::vector<const LocationRecord*> records;
    for (int nr = 1; nr <= app.LocationCount; ++nr) {
      const LocationRecord& loc = app.location(nr);
      if (loc.naam.empty()) continue;
      locations.push_back({incidentCode(loc), loc.naam, std::nullopt});
      records.push_back(&loc);
    }
    const std::vector<LocationHealth> rows =
        overviewRows(db.get(), locations, app.settings.StaleDays, now.dayNumber(), now.epochMs());
    std::vector<AlertTarget> targets;
    for (size_t k = 0; k < rows.size(); ++k)
      targets.push_back({rows[k], alertRecipients(app.settings, *records[k])});
    HistoryIncidents incidents(*db);
    SendStaleAlerts(app, targets, incidents);
  } catch (const std::exception& e) {
    WriteErrorLogOnly(app, std::string("StaleAlerts.SendAlertsAfterRun  ") + e.what());
  }
}

}  // namespace vz
