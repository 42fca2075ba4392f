#pragma once

#include <string>
#include <string_view>

namespace vz {

// Files on disk are Windows-1252; inside the program text is UTF-8.
// Bytes that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the
// C1 control of the same number, so every byte survives a round trip.
std::string cp1252ToUtf8(std::string_view bytes);

// Characters that Windows-1252 cannot hold become "?"; malformed UTF-8 bytes too.
std::string utf8ToCp1252(std::string_view utf8);

}  // namespace vz
