#pragma once

#include <vector>

namespace vz {

struct App;
class LineWindow;

// An automatic run from the settings read to the program's end: the one-second pause, the
// data and backup folders checked (a folder that cannot be used ends the program with
// status 1), the run over `locations`, and the program ended with the run's exit status.
void serveUnattended(App& app, LineWindow& view, std::vector<int> locations);

// The same without a window: reads the location list and serves the locations marked for
// automatic start. A list that cannot be read ends the program with status 1.
void serveUnattended(App& app);

}  // namespace vz
