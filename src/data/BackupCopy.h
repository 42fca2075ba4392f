#pragma once

#include <set>
#include <string>
#include <system_error>

namespace vz {

struct App;

// Copies the stored data file `name` from `folder` into `backup`. A backup copy that the
// file neither equals nor extends is kept aside first, and the connection log says so.
// False, with the system's reason in `ec`, on failure.
bool backupCopy(App& app, const std::string& folder, const std::string& backup, const std::string& name,
                std::error_code& ec);

// Copies every data file of `folder` whose backup copy is missing or older than the file,
// except those named in `done` (copied already). A run that ended between storing a file
// and copying it, even killed, catches up here. Failures go to the error log, one a file.
void catchUpBackups(App& app, const std::string& folder, const std::string& backup,
                    const std::set<std::string>& done);

}  // namespace vz
