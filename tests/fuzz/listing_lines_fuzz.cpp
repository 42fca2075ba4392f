// Listing packets as a logger sends them: the names cut out of them never hold a line end
// or a spooler file, they come trimmed, no more names than lines, and the carried line
// stays short.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "session/ListingNames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vz::session;
  if (size == 0) return 0;
  const size_t piece = 1 + data[0] % 64;
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string carry;
  size_t names = 0;
  size_t lineEnds = 0;
  for (size_t at = 0; at < input.size(); at += piece) {
    const std::string packet = input.substr(at, piece);
    lineEnds += std::count(packet.begin(), packet.end(), '\r');
    for (const auto& name : listingNames(carry, packet)) {
      // Two control characters in a row leave the second in the name, as the list rule
      // has it; a line end never stays.
      if (name.find('\r') != std::string::npos) std::abort();
      if (name.find("SPOOLER") != std::string::npos) std::abort();
      if (!name.empty() && (name.front() == ' ' || name.back() == ' ')) std::abort();
      ++names;
    }
    if (carry.size() > kMaxListingLine) std::abort();
  }
  if (names > lineEnds) std::abort();
  return 0;
}
