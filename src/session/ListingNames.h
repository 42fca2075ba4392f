#pragma once

#include <string>
#include <vector>

namespace vz::session {

// The longest line of a listing that is kept; no file name comes near it.
constexpr size_t kMaxListingLine = 256;

// The file names in one packet of a listing. `carry` holds a line that no carriage return
// closed yet, from one packet to the next (at most kMaxListingLine characters of it).
std::vector<std::string> listingNames(std::string& carry, std::string data);

}  // namespace vz::session
