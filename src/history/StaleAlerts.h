#pragma once

#include <string>
#include <vector>

#include "history/HistoryRecords.h"
#include "history/StaleIncident.h"

namespace vz {

struct App;
struct LocationRecord;
struct SystemSettings;

// One location as the alerts see it: its health and where its alert mails go.
struct AlertTarget {
  LocationHealth health;
  std::string recipients;  // addresses separated by "; "
};

// The alert address of the settings, else the location's own report addresses.
std::string alertRecipients(const SystemSettings& settings, const LocationRecord& location);

// After a run: opens an incident for each location that became stale and mails its one
// alert, ends the incident when data came again and mails its one recovery. A mail that
// cannot go out stays owed until a later run. Failures cost an error-log line each.
void SendStaleAlerts(App& app, const std::vector<AlertTarget>& targets, IncidentStore& store);

}  // namespace vz
