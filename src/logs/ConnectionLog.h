#pragma once

#include <string>

namespace vz {

struct App;

// What one ConnectionLog call does. Any other value does nothing.
enum class LogMode {
  ClockBase = 0,    // a new clock base for the time stamps
  Row = 1,          // a time-stamped entry in the run model
  EmptyRow = 2,     // an empty entry (a gap)
  Report = 98,      // the connection log section of ReportText
  EventBlock = 99,  // a block appended to the location's event file
};

// The connection log: the entries of the run model, the report section and the event file.
void ConnectionLog(App& app, const std::string& text, LogMode mode);

}  // namespace vz
