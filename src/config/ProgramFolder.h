#pragma once

#include <string>

namespace vz {

// The folder of the settings file, the location list and the error log: the folder
// named by VERUZUDIVE_HOME when set, else the executable's own folder.
// `argv0` is used only when the executable's path cannot be asked of the system.
std::string findProgramFolder(const char* argv0);

// The platform's folder separator ("/" here; "\" on Windows).
constexpr char kSep = '/';

// Joins a folder and a name with exactly one separator between them.
std::string joinPath(const std::string& folder, const std::string& name);

}  // namespace vz
