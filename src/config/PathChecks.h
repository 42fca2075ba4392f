#pragma once

#include <cstdint>
#include <string>
#include <system_error>

namespace vz {

struct App;
class Host;

// Makes sure a folder exists, creating missing levels below its root. Returns false
// when the folder exists now (and `folder` then ends in the separator), true when it
// cannot be reached or made (`folder` unchanged). Each new level is forced onto the disk
// in its parent; given a host, the window handles its events meanwhile.
bool MakePath(std::string& folder, Host* host = nullptr);

// The folder ending in the separator when it exists or was made and can be written, else
// "-1" (logged). A folder that exists but cannot be written puts "<folder> cannot be
// written: <system's reason>" in `unwritable` when given.
std::string CheckDataPath(App& app, const std::string& folder, std::string* unwritable = nullptr);

// False with `ec` set when no file can be made in the folder.
bool folderWritable(const std::string& folder, std::error_code& ec);

// Key filters for typed characters: the code to use, 0 to swallow the key.
uint16_t KeyFilterPhone(uint16_t code);
uint16_t KeyFilterIP(uint16_t code);
uint16_t KeyFilterDigits(uint16_t code);

}  // namespace vz
