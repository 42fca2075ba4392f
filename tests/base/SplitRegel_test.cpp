/*
 * Checks SplitRegel on the same cases as splitFields. It splits a line into app.Regel, returns the
 * last field's index and empties the text it was given.
 */
#include "base/SplitRegel.h"

#include <gtest/gtest.h>

#include "base/App.h"
#include "support/FakeHost.h"
#include "support/NullLink.h"

namespace vz {
namespace {

struct SplitCase {
  std::string line;
  int16_t result;
  std::vector<std::string> fields;
};

class SplitRegelTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitRegelTest, FillsRegelAndConsumesText) {
  test::FakeHost host;
  test::NullLink link;
  App app(host, link);
  // A stale entry shows that each split overwrites every Regel entry, leaving those beyond the
  // line's fields empty.
  app.Regel[5] = "stale";
  std::string text = GetParam().line;
  EXPECT_EQ(SplitRegel(app, text), GetParam().result);
  // The line is passed by reference and is consumed.
  EXPECT_TRUE(text.empty());
  // Every entry of Regel is compared, not only the line's fields.
  for (size_t i = 0; i < app.Regel.size(); ++i) {
    const std::string want = i < GetParam().fields.size() ? GetParam().fields[i] : "";
    EXPECT_EQ(app.Regel[i], want) << "field " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, SplitRegelTest,
                         testing::Values(SplitCase{"a,b,c", 2, {"a", "b", "c"}},
                                         SplitCase{"a,,b", 2, {"a", "", "b"}},
                                         SplitCase{"a,b,", 1, {"a", "b"}}, SplitCase{",", 0, {""}},
                                         SplitCase{"", -1, {}}, SplitCase{"\"'\"", -1, {}},
                                         SplitCase{"\"x\",\"y,z\"", 2, {"x", "y", "z"}},
                                         SplitCase{" a , b", 1, {" a ", " b"}}));

TEST(SplitRegel, KeepsSeventySixFieldsAndCountsTheRest) {
  test::FakeHost host;
  test::NullLink link;
  App app(host, link);
  std::string line;
  for (int i = 0; i < 80; ++i) line += (i ? "," : "") + std::to_string(i);
  // The count covers all 80 fields; the check stops at entry 75.
  EXPECT_EQ(SplitRegel(app, line), 79);
  EXPECT_EQ(app.Regel[0], "0");
  EXPECT_EQ(app.Regel[75], "75");
}

}  // namespace
}  // namespace vz
