#pragma once

#include <string>

namespace vz {

struct App;

// Asks the busy run to stop: only the flag changes, the run sees it at its next check.
// `logText` goes into the connection log and names the stop in the run's outcome.
void StopRun(App& app, const std::string& logText);

}  // namespace vz
