#pragma once

#include <string>

namespace vz {

struct App;

// The connection log: 0 new clock base, 1 time-stamped entry in the run model, 2 gap,
// 98 report section into ReportText, 99 block appended to the event file. Other modes
// do nothing.
void ConnectionLog(App& app, const std::string& text, int mode);

}  // namespace vz
