#include "history/AlertPlan.h"

#include "history/HistoryRecords.h"

namespace vz {

namespace {

bool newerThan(std::optional<int64_t> day, std::optional<int64_t> before) {
  return day && (!before || *day > *before);
}

}  // namespace

AlertAction nextAlertAction(const std::optional<StaleIncident>& current, std::optional<int64_t> lastDataDay,
                            std::optional<int64_t> daysWithoutData, int staleDays) {
  if (staleDays <= 0) return AlertAction::None;
  if (current && current->closedMs)
    return current->finished() ? AlertAction::None : AlertAction::SendRecovery;
  const bool stale = isStale(daysWithoutData, staleDays);
  if (!current) return stale ? AlertAction::OpenIncident : AlertAction::None;
  if (stale) return current->alertSentMs ? AlertAction::None : AlertAction::SendAlert;
  // Only new data ends the spell: a location that no longer counts as stale because the
  // setting was raised has not recovered, and old files fetched late keep it stale.
  return newerThan(lastDataDay, current->lastDataDay) ? AlertAction::Close : AlertAction::None;
}

}  // namespace vz
