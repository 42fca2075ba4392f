#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "collect/LocationSteps.h"

namespace vz {

struct App;
class RunWindow;
class StatusAfterLocations;
class RunLock;

// The walk over the locations of one run, in the order given: per location its session and
// the steps after it (stepsAfterLocation), then the pause before the next one. With retry
// rounds set, the locations whose call failed are called again after a wait, in the same
// order. The failures left at the end are told to the window in that order. The run around
// the walk (collect/Run) holds the lock, the session log's start and end and the run flags.
class CollectionRun {
 public:
  // `lock`, when given, is checked before each location. `site`, when given, keeps the
  // status site's rows beyond the walk (see stepsAfterLocation).
  CollectionRun(App& app, std::vector<int> locations, RunWindow& window, RunLock* lock = nullptr,
                StatusAfterLocations* site = nullptr);

  // False when the program ended during the walk: nothing further of the run may happen.
  bool serve();
  // Some location was still wanted when its turn came.
  bool anyServed() const { return m_anyServed; }

  // One location's whole turn, without the pause after it; false when the program ended.
  bool serveLocation(int nr);

 private:
  bool walk();
  bool servePass(const std::vector<int>& pass);
  bool waitForRetryRound();
  std::vector<int> failedLocations() const;
  void mailHeldReports();
  bool programEnded();
  void noteOutcome(int nr);
  void noteNotCalled(const std::vector<int>& pass, size_t from);
  bool laterWanted(const std::vector<int>& pass, size_t from) const;
  void tellFailures();

  App& m_app;
  std::vector<int> m_locations;
  RunWindow& m_window;
  RunLock* m_lock;
  bool m_anyServed = false;
  LocationSteps m_steps;
  // The last failure of each location ("name", "reason"); a later attempt that serves it
  // takes it away.
  std::map<int, std::pair<std::string, std::string>> m_failures;
};

}  // namespace vz
