/*
 * Checks wholeNumberIn against a table of texts and ranges. A text gives a value only when it is
 * an unsigned run of digits inside the range; spaces around it and leading zeros are allowed. Any
 * other text gives no value.
 */
#include "config/NumberSetting.h"

#include <gtest/gtest.h>

namespace vz {
namespace {

TEST(NumberSetting, OnlyWholeNumbersInsideTheRange) {
  struct Case {
    const char* text;
    NumberRange range;
    std::optional<int16_t> value;
  };
  // Each range edge is tried from both sides: kStaleDaysRange takes 0 and 365 but not 366, and
  // kLinesAtOnceRange takes 1 and 64 but not 0 or 65. The twenty-digit text must give no value
  // rather than a wrapped number.
  const Case cases[] = {
      {"2", kStaleDaysRange, 2},
      {"0", kStaleDaysRange, 0},
      {"365", kStaleDaysRange, 365},
      {"366", kStaleDaysRange, std::nullopt},
      {" 7 ", kStaleDaysRange, 7},
      {"007", kStaleDaysRange, 7},
      {"000", kStaleDaysRange, 0},
      {"", kStaleDaysRange, std::nullopt},
      {"  ", kStaleDaysRange, std::nullopt},
      {"-1", kStaleDaysRange, std::nullopt},
      {"+3", kStaleDaysRange, std::nullopt},
      {"2.5", kStaleDaysRange, std::nullopt},
      {"2,0", kStaleDaysRange, std::nullopt},
      {"1e2", kStaleDaysRange, std::nullopt},
      {"3 4", kStaleDaysRange, std::nullopt},
      {"two", kStaleDaysRange, std::nullopt},
      {"99999999999999999999", kStaleDaysRange, std::nullopt},
      {"1", kLinesAtOnceRange, 1},
      {"0", kLinesAtOnceRange, std::nullopt},
      {"64", kLinesAtOnceRange, 64},
      {"65", kLinesAtOnceRange, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(wholeNumberIn(c.text, c.range), c.value);
  }
}

}  // namespace
}  // namespace vz
