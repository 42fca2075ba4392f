#pragma once

#include <string>

namespace vz {

struct App;

// The connection log: the entries of the run model, the report section and the event file.

// Takes a new clock base for the entries' time stamps.
void startConnectionLogClock(App& app);
// A time-stamped entry in the run model; it also becomes the last message.
void addConnectionLogRow(App& app, const std::string& text);
// An empty entry (a gap).
void addConnectionLogGap(App& app);
// Starts the report anew with the connection log section.
void beginReportWithConnectionLog(App& app);
// Appends the log as a block to the location's event file.
void appendConnectionLogToEventFile(App& app);

}  // namespace vz
