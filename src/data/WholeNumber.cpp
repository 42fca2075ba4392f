#include "data/WholeNumber.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace vz {

namespace {
constexpr size_t kExactDigits = 15;
}  // namespace

std::optional<int64_t> parseWholeNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Digits alone, few enough for a double to hold them exactly, read as they are: most
  // fields of a count file are such numbers.
  if (!text.empty() && text.size() <= kExactDigits &&
      std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    int64_t value = 0;
    for (char c : text) value = value * 10 + (c - '0');
    return negative ? -value : value;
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
