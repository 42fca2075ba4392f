#pragma once

#include <cstdint>
#include <optional>

#include "history/StaleIncident.h"

namespace vz {

// The next thing to do about one location's alerts.
enum class AlertAction {
  None,
  OpenIncident,  // it just became stale
  SendAlert,     // its alert is owed (new, or not sent after an earlier run)
  Close,         // data came again: the spell ends
  SendRecovery,  // its recovery mail is owed
};

// Decides from the location's unfinished incident (if any), its newest data day and the
// days without new data. A setting of 0 days switches alerts off. Applying the answer and
// asking again leads to None in a few steps.
AlertAction nextAlertAction(const std::optional<StaleIncident>& current, std::optional<int64_t> lastDataDay,
                            std::optional<int64_t> daysWithoutData, int staleDays);

}  // namespace vz
