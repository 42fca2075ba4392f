#include "session/ListingNames.h"

#include "session/Session.h"

namespace vz::session {

std::vector<std::string> listingNames(std::string& carry, std::string data) {
  std::vector<std::string> names;
  for (;;) {
    const size_t cr = data.find('\r');
    if (cr == std::string::npos) {
      // A line that no carriage return closes waits for the next packet.
      if (!data.empty()) carry += trimBlanks(data);
      // A line that never ends is not kept whole.
      if (carry.size() > kMaxListingLine) carry.resize(kMaxListingLine);
      return names;
    }
    std::string line = carry + data.substr(0, cr);
    carry.clear();
    data = cr + 2 <= data.size() ? data.substr(cr + 2) : std::string();
    // A control character drops itself and what stands before it; the line feed of a
    // CR LF pair split over two packets goes this way.
    const size_t length = line.size();
    for (size_t q = 0; q < length; ++q) {
      if (q < line.size() && static_cast<unsigned char>(line[q]) < 32) line = line.substr(q + 1) + " ";
    }
    std::string name = trimBlanks(line);
    if (name.find("SPOOLER") != std::string::npos) continue;
    names.push_back(std::move(name));
  }
}

}  // namespace vz::session
