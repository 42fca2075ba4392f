#pragma once

#include <string>

namespace vz {

struct App;

// The session log: 0 empty the entries, 1 append an entry, 98 append the location's
// section to ReportText, 99 write "SesLog/SL<yymmddhhmmss>.LOG". Other modes do nothing.
void SetSessionLog(App& app, const std::string& text, int mode);

}  // namespace vz
