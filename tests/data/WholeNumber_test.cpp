#include "data/WholeNumber.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace vz::test {
namespace {

TEST(WholeNumber, ReadsNumberFieldsAsTheProgramDoes) {
  const struct {
    std::string_view text;
    std::optional<int64_t> value;
  } cases[] = {
      {"0", 0},
      {"42", 42},
      {" 42\t", 42},
      {"-17", -17},
      {"+7", 7},
      {"-0", 0},
      {"007", 7},
      {"999999999999999", 999999999999999},  // the most digits read as they stand
      // A longer number is read as a double, as it always was: 2^53 + 1 rounds to 2^53.
      {"9007199254740993", 9007199254740992},
      {"2.5", 2},
      {"3.5", 4},
      {".6", 1},
      {"1e3", 1000},
      {"9300000000000000000", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"-", std::nullopt},
      {"x", std::nullopt},
      {"12a", std::nullopt},
      {"1 2", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parseWholeNumber(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace vz::test
