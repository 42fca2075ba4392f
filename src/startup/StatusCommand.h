#pragma once

#include <iosfwd>

namespace vz {

// "--status": the overview of the program folder's locations from the collection history,
// read-only and without a window or the run lock, so it answers while a run is busy.
// Exit status: 0 no location is stale, 1 one or more are, 2 the status cannot be told.
int runStatusCommand(bool json, std::ostream& out, std::ostream& err);

}  // namespace vz
