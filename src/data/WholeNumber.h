#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vz {

// Reads a text as the program's number fields are read: blanks around it are allowed,
// a sign, decimals and an exponent too; the value is rounded to the nearest whole
// number (halves to even). Empty or anything else: no value.
std::optional<int64_t> parseWholeNumber(std::string_view text);

}  // namespace vz
