/*
 * Tests the INI text helpers. readIniEntries cuts text into entries at CR, LF, CRLF and commas,
 * numbering each by the line it starts on; a leading double quote protects commas and line ends up
 * to its closing quote. splitKeyLine splits a key=value line. parseNumber and roundToFileNumber
 * turn text into a 16-bit value, rounding halves to even.
 */
#include "config/IniEntries.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vz {
namespace {

struct EntryCase {
  std::string text;
  std::vector<std::string> entries;
};

class IniEntriesTest : public testing::TestWithParam<EntryCase> {};

TEST_P(IniEntriesTest, CutsAtLineEndsAndCommas) {
  std::vector<std::string> got;
  for (const auto& e : readIniEntries(GetParam().text)) got.push_back(e.text);
  EXPECT_EQ(got, GetParam().entries);
}

// A quote counts only as the first character of an entry. Text after the closing quote is dropped
// up to the next comma, and an unclosed quote ends at the line end. A trailing comma gives an
// empty last entry, and a NUL byte stays inside its entry.
INSTANTIATE_TEST_SUITE_P(
    Texts, IniEntriesTest,
    testing::Values(EntryCase{"", {}}, EntryCase{"a\r\nb\r\n", {"a", "b"}},
                    EntryCase{"a\r\n\r\nb", {"a", "", "b"}}, EntryCase{"a,b\r\n", {"a", "b"}},
                    EntryCase{"a,\r\nb", {"a", "", "b"}}, EntryCase{"a,", {"a", ""}},
                    EntryCase{"a\nb\rc", {"a", "b", "c"}}, EntryCase{"\"x=1,2\",y", {"x=1,2", "y"}},
                    EntryCase{"\"x\"rest,y", {"x", "y"}}, EntryCase{"\"open\r\nnext", {"open", "next"}},
                    EntryCase{" \"q\"", {" \"q\""}},
                    EntryCase{std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}}));

TEST(IniEntries, NumbersEntriesByTheLineTheyStartOn) {
  const auto entries = readIniEntries("h\r\na,b\r\n\r\nc");
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[2].line, 2);
  EXPECT_EQ(entries[3].line, 3);
  EXPECT_EQ(entries[4].line, 4);
}

TEST(IniEntries, SplitsKeyLines) {
  std::string key, value, why;
  // Key and value are trimmed and a {…} note after the value is dropped. Only the first '='
  // splits. A line without '=', one with a brace before the '=', or an empty one is refused.
  ASSERT_TRUE(splitKeyLine(" datapath = /a b  {note} ", key, value, why));
  EXPECT_EQ(key, "datapath");
  EXPECT_EQ(value, "/a b");
  ASSERT_TRUE(splitKeyLine("K=a=b", key, value, why));
  EXPECT_EQ(value, "a=b");
  EXPECT_FALSE(splitKeyLine("no equals", key, value, why));
  EXPECT_FALSE(splitKeyLine("{K=1", key, value, why));
  EXPECT_FALSE(splitKeyLine("", key, value, why));
}

TEST(IniEntries, NumbersRoundHalfToEvenWithinSixteenBits) {
  struct Case {
    std::string text;
    bool number;
    bool fits;
    int value;
  };
  // 2.5 gives 2 and 3.5 gives 4, halves going to even. 32768 and 1e999 parse but do not fit 16
  // bits, while 1e-999 rounds to 0. Trailing spaces, a comma as decimal point, hex, inf and nan
  // are no numbers.
  const Case cases[] = {
      {"3", true, true, 3},         {"-2", true, true, -2},         {"+4", true, true, 4},
      {"2.5", true, true, 2},       {"3.5", true, true, 4},         {"-2.5", true, true, -2},
      {"0.49", true, true, 0},      {".5", true, true, 0},          {"1e2", true, true, 100},
      {"32767", true, true, 32767}, {"-32768", true, true, -32768}, {"32768", true, false, 0},
      {"1e999", true, false, 0},    {"1e-999", true, true, 0},      {"", false, false, 0},
      {"abc", false, false, 0},     {"3 ", false, false, 0},        {"1,5", false, false, 0},
      {"0x10", false, false, 0},    {"inf", false, false, 0},       {"nan", false, false, 0},
      {"-", false, false, 0},       {"1e", false, false, 0},        {".", false, false, 0}};
  for (const auto& c : cases) {
    double n = 0;
    ASSERT_EQ(parseNumber(c.text, n), c.number) << c.text;
    if (!c.number) continue;
    // Starts at -99 so a conversion that wrote nothing would show.
    int v = -99;
    ASSERT_EQ(roundToFileNumber(n, v), c.fits) << c.text;
    if (c.fits) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace vz
