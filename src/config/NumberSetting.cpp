#include "config/NumberSetting.h"

#include <algorithm>
#include <cctype>

namespace vz {

std::optional<int> wholeNumberIn(const std::string& text, NumberRange range) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::nullopt;
  const std::string digits = text.substr(first, text.find_last_not_of(" \t") - first + 1);
  if (!std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
    return std::nullopt;
  // Leading zeros say nothing; past five digits the number is out of every range anyway.
  const std::string value = digits.substr(std::min(digits.find_first_not_of('0'), digits.size() - 1));
  if (value.size() > 5) return std::nullopt;
  const int number = std::stoi(value);
  if (number < range.min || number > range.max) return std::nullopt;
  return number;
}

}  // namespace vz
