#pragma once

#include <cstdint>
#include <string>

namespace vz {

struct App;

// Makes sure a folder exists, creating missing levels below its root. Returns false
// when the folder exists now (and `folder` then ends in the separator), true when it
// cannot be reached or made (`folder` unchanged).
bool MakePath(std::string& folder);

// The folder ending in the separator when it exists or was made, else "-1" (logged).
std::string CheckDataPath(App& app, const std::string& folder);

// Key filters for typed characters: the code to use, 0 to swallow the key.
uint16_t KeyFilterPhone(uint16_t code);
uint16_t KeyFilterIP(uint16_t code);

}  // namespace vz
