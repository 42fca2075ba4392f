/*
 * Checks splitFields on sample lines: the fields, the index of the last one (-1 for none), and
 * that indexing past the stored fields gives an empty string.
 */
#include "base/SplitFields.h"

#include <gtest/gtest.h>

namespace vz {
namespace {

struct SplitCase {
  std::string line;
  int16_t result;
  std::vector<std::string> fields;
};

class SplitRegelTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitRegelTest, ReturnsTheFieldsAndTheLastIndex) {
  const LineFields split = splitFields(GetParam().line);
  EXPECT_EQ(split.last, GetParam().result);
  EXPECT_EQ(split.fields, GetParam().fields);
  // Two indexes past the kept fields check the empty answer.
  for (size_t i = 0; i < LineFields::kKeptFields + 2; ++i) {
    const std::string want = i < GetParam().fields.size() ? GetParam().fields[i] : "";
    EXPECT_EQ(split[i], want) << "field " << i;
  }
}

// A trailing comma drops the empty field after it, so "a,b," gives last 1. Quotes are removed
// without shielding commas, and blanks stay.
INSTANTIATE_TEST_SUITE_P(Lines, SplitRegelTest,
                         testing::Values(SplitCase{"a,b,c", 2, {"a", "b", "c"}},
                                         SplitCase{"a,,b", 2, {"a", "", "b"}},
                                         SplitCase{"a,b,", 1, {"a", "b"}}, SplitCase{",", 0, {""}},
                                         SplitCase{"", -1, {}}, SplitCase{"\"'\"", -1, {}},
                                         SplitCase{"\"x\",\"y,z\"", 2, {"x", "y", "z"}},
                                         SplitCase{" a , b", 1, {" a ", " b"}}));

TEST(splitFields, KeepsSeventySixFieldsAndCountsTheRest) {
  std::string line;
  for (int i = 0; i < 80; ++i) line += (i ? "," : "") + std::to_string(i);
  const LineFields split = splitFields(line);
  EXPECT_EQ(split.last, 79);
  // Of 80 fields only 76 are stored, yet last still counts them all: 79.
  EXPECT_EQ(split.fields.size(), 76u);
  EXPECT_EQ(split[0], "0");
  EXPECT_EQ(split[75], "75");
  EXPECT_EQ(split[76], "");
}

}  // namespace
}  // namespace vz
