#pragma once

#include <set>
#include <string>

namespace vz {

struct LocationRecord;

// The longest value a location's field may hold, in characters: more than any window
// shows, and more than a path or an address needs.
inline constexpr size_t kMaxLocationField = 255;

// Why the program cannot use a location read from the list; empty when it can. `codes`
// holds the history keys of the locations loaded before it (two locations under one
// key would share their event file and history), and gets this one's when it is usable.
std::string unusableLocationReason(const LocationRecord& loc, std::set<std::string>& codes);

// Why a location code cannot name the location's files ("ZAZEZADA.<code>", "EVENT.<code>");
// empty when it can. An empty code is allowed (the name stands in for it).
std::string unsafeCodeReason(const std::string& code);

// Why a sub-folder would not stay below the data folder (a ".." level, a root or a
// drive); empty when it stays.
std::string unsafeSubFolderReason(const std::string& subpath);

}  // namespace vz
