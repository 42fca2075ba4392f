#pragma once

#include <functional>
#include <string>
#include <system_error>

namespace vz {

class Host;

// Forces a file's bytes, or a folder's entries, onto the disk. A received file is deleted
// on the logger right after it is stored, so until then the stored copy must survive a
// power cut. False with the system's reason in `ec` on failure. Given a host, the window
// keeps handling its events while the disk catches up; the call still returns only once
// the sync is done.
bool syncFile(const std::string& path, std::error_code& ec, Host* host = nullptr);
bool syncFolder(const std::string& path, std::error_code& ec, Host* host = nullptr);

// Tests watch the order of the syncs through this; it is told each path once its sync
// succeeded. Empty by default.
void setSyncObserver(std::function<void(const std::string&)> observer);

}  // namespace vz
