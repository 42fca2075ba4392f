#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "history/HistoryRecords.h"

namespace vz {

// The overview of the program folder's locations, read without a window or the run lock.
struct FolderStatus {
  std::string folder;
  bool hasSettings = false;  // false: nothing else below was read
  bool hasHistory = false;
  int staleDays = 0;
  int64_t nowMs = 0;
  std::vector<LocationHealth> rows;
};

// Reads the settings, the location list and the history (read-only); throws when the
// history is there and cannot be read.
FolderStatus readFolderStatus();

// "--status": the overview of the program folder's locations from the collection history,
// read-only and without a window or the run lock, so it answers while a run is busy.
// Exit status: 0 no location is stale, 1 one or more are, 2 the status cannot be told.
int runStatusCommand(bool json, std::ostream& out, std::ostream& err);

// "--check": one line in the format of a monitoring plugin, exit 0 OK, 1 WARNING,
// 2 CRITICAL, 3 UNKNOWN. Thresholds not given default to the STALEDAYS setting.
int runCheckCommand(std::optional<int> warningDays, std::optional<int> criticalDays, std::ostream& out);

}  // namespace vz
