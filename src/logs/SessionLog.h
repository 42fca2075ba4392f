#pragma once

#include <string>

namespace vz {

struct App;

// The session log. Without the analysis switch each of these does nothing.

// Empties the entries.
void clearSessionLog(App& app);
// Appends an entry; an alarm ("2  ...") also becomes the last message.
void addSessionLogEntry(App& app, const std::string& text);
// Appends the location's section, the entries added since the last section, to the report.
void appendSessionLogToReport(App& app);
// Writes the entries to "SesLog/SL<yymmddhhmmss>.LOG" and empties them.
void writeSessionLogFile(App& app);

}  // namespace vz
