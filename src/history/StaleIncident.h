#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vz {

// One spell of a location without new data, from the run that found it stale until the
// mails about it have gone out. One alert and one recovery mail belong to each.
struct StaleIncident {
  int64_t id = 0;
  std::string code;                       // the location as the history knows it
  std::optional<int64_t> lastDataDay;     // newest data day when the spell was found
  int64_t openedMs = 0;                   // DateTime::epochMs of the run that found it
  std::optional<int64_t> alertSentMs;     // when the alert mail went out
  std::optional<int64_t> closedMs;        // when a run found new data again
  std::optional<int64_t> recoverySentMs;  // when the recovery mail went out

  // Nothing is left to do: data came again, and a recovery mail went out if an alert did.
  bool finished() const { return closedMs && (!alertSentMs || recoverySentMs); }
};

// Where incidents are kept between runs. `nowMs` is the time of the run that acts.
class IncidentStore {
 public:
  virtual ~IncidentStore() = default;

  // The location's incident that is not finished (there is at most one).
  virtual std::optional<StaleIncident> current(const std::string& code) = 0;
  virtual void open(const std::string& code, std::optional<int64_t> lastDataDay, int64_t nowMs) = 0;
  virtual void markAlertSent(int64_t id, int64_t nowMs) = 0;
  virtual void close(int64_t id, int64_t nowMs) = 0;
  virtual void markRecoverySent(int64_t id, int64_t nowMs) = 0;

 protected:
  IncidentStore() = default;
  IncidentStore(const IncidentStore&) = default;
  IncidentStore& operator=(const IncidentStore&) = default;
};

}  // namespace vz
