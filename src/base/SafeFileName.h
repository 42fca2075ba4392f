#pragma once

#include <string>

namespace vz {

// A file name that stays inside the folder it is joined to: no separator of either
// platform, no drive, no leading dot (so no "." or ".."), no ".." anywhere and no
// control characters. Names come from the logger and from the location list, so
// they are checked before they become part of a path.
// Returns true when the name is safe; else `reason` says why, in the program's words.
bool isSafeFileName(const std::string& name, std::string& reason);

// A safe name that is none of the program's own files in a location folder: the
// connection log's event file ("ZAZEZADA.*"), an earlier file kept aside ("kept-*") and
// the temporary file of a safe write ("*.~tmp"). A logger file under such a name would
// overwrite them. Letter case is ignored, as Windows does.
bool isStorableFileName(const std::string& name, std::string& reason);

// The first part of the name under which an earlier file is kept aside; such names match
// no "DF*" pattern, so no later step takes them for received data.
inline constexpr const char* kKeptPrefix = "kept-";

// The name with control characters shown as "?", for log lines.
std::string printableName(const std::string& name);

}  // namespace vz
