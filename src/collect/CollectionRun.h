#pragma once

#include <cstddef>
#include <vector>

#include "collect/LocationSteps.h"

namespace vz {

struct App;
class RunWindow;
class RunLock;

// The walk over the locations of one run, in the order given: per location its session and
// the steps after it (stepsAfterLocation), then the pause before the next one. The run
// around the walk (collect/Run) holds the lock, the session log's start and end and the
// run flags.
class CollectionRun {
 public:
  // `lock`, when given, is checked before each location.
  CollectionRun(App& app, std::vector<int> locations, RunWindow& window, RunLock* lock = nullptr);

  // False when the program ended during the walk: nothing further of the run may happen.
  bool serve();
  // Some location was still wanted when its turn came.
  bool anyServed() const { return m_anyServed; }

  // One location's whole turn, without the pause after it; false when the program ended.
  bool serveLocation(int nr);

 private:
  bool programEnded();
  void noteOutcome(int nr);
  void noteNotCalled(size_t from);
  bool laterWanted(size_t from) const;

  App& m_app;
  std::vector<int> m_locations;
  RunWindow& m_window;
  RunLock* m_lock;
  bool m_anyServed = false;
  LocationSteps m_steps;
};

}  // namespace vz
