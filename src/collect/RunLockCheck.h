#pragma once

namespace vz {

struct App;
class RunLock;

// Before each location: the run still holds its program folder. A "veruzudive.lock" that
// was deleted or replaced is locked again (logged); when another run holds the new one,
// or it cannot be had, this run stops (logged) and the result is false.
bool runLockStillHeld(App& app, RunLock& lock);

}  // namespace vz
