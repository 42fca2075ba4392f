#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vz {

// The whole numbers a number setting may hold.
struct NumberRange {
  int min = 0;
  int max = 0;
};

// Days without new data before a location counts as stale; 0 switches alerts off.
inline constexpr NumberRange kStaleDaysRange{0, 365};
// Lines served at the same time.
inline constexpr NumberRange kLinesAtOnceRange{1, 64};
// Rounds that call the failed locations of a run again, and the minutes before each.
inline constexpr NumberRange kRetryRoundsRange{0, 5};
inline constexpr NumberRange kRetryWaitRange{0, 240};

// A typed setting as a whole number inside its range: digits only, blanks around them
// allowed. Nothing for a sign, a fraction, an empty text or a number outside the range.
std::optional<int> wholeNumberIn(const std::string& text, NumberRange range);

}  // namespace vz
