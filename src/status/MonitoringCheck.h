#pragma once

#include <string>
#include <vector>

#include "history/HistoryRecords.h"

namespace vz {

// Exit codes of a monitoring check.
enum class CheckState { Ok = 0, Warning = 1, Critical = 2, Unknown = 3 };

// Days without new data above which a location makes the check warn or go critical;
// 0 or less leaves that level off.
struct CheckThresholds {
  int warningDays = 0;
  int criticalDays = 0;
};

struct CheckOutcome {
  CheckState state = CheckState::Unknown;
  std::string line;  // "VERUZUDIVE <STATE> - <text> | <perfdata>"
};

// The check over the overview rows: the worst level any location reaches, the locations
// beyond the warning level named (the first few, then a count), and the figures as
// performance data (fresh, stale, failed in their newest call, oldest data age in days).
CheckOutcome monitoringCheck(const std::vector<LocationHealth>& rows, const CheckThresholds& thresholds);

// The check could not be made: UNKNOWN and why.
CheckOutcome unknownCheck(const std::string& why);

}  // namespace vz
