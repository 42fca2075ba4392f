#pragma once

#include <string>

namespace vz {

// A location of the list the program cannot use (no name, a name or value it cannot show,
// a code or sub-folder that would lead out of its folder, a code taken by an earlier
// location). It is not loaded, but every write of the list keeps its lines as they were.
struct RefusedLocation {
  std::string name;  // as read, for the status report (escaped where it is shown)
  std::string code;
  std::string reason;  // in the program's words
  std::string lines;   // its lines in the file, CR LF ended, from its section line on
  int afterSlot = 0;   // the number of loaded locations before it in the file
};

}  // namespace vz
