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

// Empty when the folder exists, or was made, and a file can be made in it; else the system's
// reason, in its own words ("Permission denied", "no folder can be made in /proc").
std::string folderProblem(const std::string& folder);

// False with `ec` set when no file can be made in the folder.
bool folderWritable(const std::string& folder, std::error_code& ec);

// Key filters for typed characters, each a UTF-16 code unit: the code to use, 0 to swallow
// the key.
uint16_t KeyFilterPhone(uint16_t code);
uint16_t KeyFilterIP(uint16_t code);
uint16_t KeyFilterDigits(uint16_t code);
// What a modem's dial string holds: digits, * # + ! and space, the dial modifiers W P T (either
// case) and the full stop.
uint16_t KeyFilterDialString(uint16_t code);
bool isDialString(const std::string& text);

// A dotted IPv4 address (four numbers 0 to 255) or a host name (labels of letters, digits and
// hyphens, the last one not all digits).
bool isAddressOrHostName(const std::string& text);

}  // namespace vz
