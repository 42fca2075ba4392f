#pragma once

namespace vz {

struct App;

// After a session: analyses and backs up every received data file of LsvFileList.
void CopyBestanden(App& app);

}  // namespace vz
