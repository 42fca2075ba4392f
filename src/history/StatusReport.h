#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "history/HistoryRecords.h"

namespace vz {

// The overview as plain text: one line per location under a heading, and a last line with
// the count of stale locations.
std::string statusText(const std::vector<LocationHealth>& rows, int staleDays);

// The same as JSON for monitoring systems (times as local "yyyy-mm-ddThh:mm:ss", days as
// "yyyy-mm-dd", null where nothing is known).
std::string statusJson(const std::vector<LocationHealth>& rows, int staleDays, int64_t nowMs);

}  // namespace vz
