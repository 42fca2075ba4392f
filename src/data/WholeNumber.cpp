#include "data/WholeNumber.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace vz {

std::optional<int64_t> parseWholeNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // from_chars would take "inf" and "nan"; a count is digits only.
  if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '.'))
    return std::nullopt;
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  value = std::nearbyint(negative ? -value : value);
  if (value >= 9.2e18 || value <= -9.2e18) return std::nullopt;
  return static_cast<int64_t>(value);
}

}  // namespace vz
