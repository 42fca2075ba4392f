#pragma once

#include <string>

namespace vz {

// A file name that stays inside the folder it is joined to: no separator of either
// platform, no drive, no leading dot (so no "." or ".."), no ".." anywhere and no
// control characters. Names come from the logger and from the location list, so
// they are checked before they become part of a path.
// Returns true when the name is safe; else `reason` says why, in the program's words.
bool isSafeFileName(const std::string& name, std::string& reason);

// The name with control characters shown as "?", for log lines.
std::string printableName(const std::string& name);

}  // namespace vz
