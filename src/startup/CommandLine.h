#pragma once

#include <string>

namespace vz {

struct App;

// Reads the command line's argument text into AutoMode, ServiceMode and DirMask.
void ReadCommandLine(App& app, const std::string& arguments);

}  // namespace vz
