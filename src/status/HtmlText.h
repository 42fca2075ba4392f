#pragma once

#include <string>

namespace vz {

// Text made safe to stand in HTML or SVG, as element content or in a quoted attribute.
std::string htmlEscaped(const std::string& text);

}  // namespace vz
