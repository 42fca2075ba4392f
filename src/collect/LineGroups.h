#pragma once

#include <vector>

namespace vz {

struct App;

// The locations of a run split into lines: every location on one serial port (direct
// lines and modems alike) is one line, each network location a line of its own. Lines
// come in the order of their first location; each keeps its locations in list order.
std::vector<std::vector<int>> groupLines(const App& app, const std::vector<int>& locations);

}  // namespace vz
