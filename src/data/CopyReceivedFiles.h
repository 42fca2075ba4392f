#pragma once

namespace vz {

struct App;

// After a session: analyses and backs up every received data file of LsvFileList.
void copyReceivedFiles(App& app);

// For a location whose session failed: backs up the stored data files that still have
// no current backup copy (left by an earlier run that ended before its copy step).
void CatchUpBackups(App& app);

}  // namespace vz
