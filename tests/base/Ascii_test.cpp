#include "base/Ascii.h"

#include <gtest/gtest.h>

namespace vz {
namespace {

struct AsciiCase {
  std::string text, upper, lower, trimmed;
  bool blank;
};

TEST(Ascii, ChangesCaseOfLettersOnlyAndTrimsOnlyBlanks) {
  const AsciiCase cases[] = {
      {"", "", "", "", true},
      {"   ", "   ", "   ", "", true},
      {"\t", "\t", "\t", "\t", false},
      {" Trend,Monitor ", " TREND,MONITOR ", " trend,monitor ", "Trend,Monitor", false},
      {"az AZ @[`{09", "AZ AZ @[`{09", "az az @[`{09", "az AZ @[`{09", false},
      {"\tx \r\n", "\tX \r\n", "\tx \r\n", "\tx \r\n", false},
      {"caf\xe9 \xc9T\xc9", "CAF\xe9 \xc9T\xc9", "caf\xe9 \xc9t\xc9", "caf\xe9 \xc9T\xc9", false},
      {std::string("a\0b ", 4), std::string("A\0B ", 4), std::string("a\0b ", 4), std::string("a\0b", 3),
       false},
  };
  for (const AsciiCase& c : cases) {
    EXPECT_EQ(upperAscii(c.text), c.upper) << c.text;
    EXPECT_EQ(lowerAscii(c.text), c.lower) << c.text;
    EXPECT_EQ(trimBlanks(c.text), c.trimmed) << c.text;
    EXPECT_EQ(isBlank(c.text), c.blank) << c.text;
  }
}

// Tests run in the "C" locale, where the locale's case table is the ASCII one: every byte,
// the high ones included, must come out the same both ways.
TEST(Ascii, LocaleCaseMatchesAsciiInTheCLocale) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(upperLocale(all), upperAscii(all));
  EXPECT_EQ(lowerLocale(all), lowerAscii(all));
  for (char c : all) EXPECT_EQ(lowerLocale(c), lowerAscii(std::string(1, c))[0]);
}

}  // namespace
}  // namespace vz
