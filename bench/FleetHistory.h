#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "history/HistoryDb.h"
#include "history/HistoryQueries.h"
#include "history/HistoryRecords.h"

namespace vz::bench {

// A generated fleet: 512 locations with a year of daily sessions, three files per served
// session and one session in 25 failed or partly served.
constexpr int kFleetLocations = 512;
constexpr int kFleetDays = 365;

// L001 .. L512; the location list names each "Location <code>".
std::string fleetCode(int location);
std::string fleetName(int location);
SessionRecord fleetSession(int location, int64_t day);
std::vector<OverviewLocation> fleetLocations();

// Writes the whole fleet's history, ending on `today` (a day number), into a new file at
// `path` in one transaction, checkpointed; returns it open for writing.
std::unique_ptr<HistoryDb> writeFleetHistory(const std::string& path, int64_t today);

}  // namespace vz::bench
