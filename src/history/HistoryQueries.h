#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "history/HistoryRecords.h"

namespace vz {

class HistoryDb;

// A location of the list as the history knows it: by its code, or by its name when it has
// none (see historyCode). `diskDay` is the newest data day on disk, used while the history
// holds nothing for it.
struct OverviewLocation {
  std::string code;
  std::string name;
  std::optional<int64_t> diskDay;
};

// One overview row per location, in the order given. `today` is a day number, `nowMs` the
// time the 30-day success rate counts back from. `db` may be null (no history yet): the
// rows then tell only the data days on disk.
std::vector<LocationHealth> overviewRows(HistoryDb* db, const std::vector<OverviewLocation>& locations,
                                         int staleDays, int64_t today, int64_t nowMs);

// The daily CI and CO totals of the `days` days up to `today`, oldest first; a day without
// a stored file has no totals. A file fetched again counts once (its newest copy).
std::vector<DayTotals> dayTotals(HistoryDb& db, const std::string& code, int64_t today, int days);

// The last `count` calls of a location, oldest first.
std::vector<CallMark> lastCalls(HistoryDb& db, const std::string& code, int count);

}  // namespace vz
