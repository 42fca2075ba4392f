#include "data/CountFile.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace vz::test {
namespace {

using Counts = std::vector<std::optional<int64_t>>;

TEST(CountFile, IntervalsHoldTheTimeAndEachChannelsCount) {
  const std::vector<std::string> lines = {
      "\"12\",\"TREND\",\"MONITOR\",\"VRQ 4.2\"", "\"STATION\",\"12\",\"SETS\",\"2\"", "I", "T",
      "00:15,3,0,4,5",
      // empty field, a word, a count beyond 32 bits, a decimal that rounds
      "00:30,,x,99999999999,2.5",
      "lonely",  // a line of one field is no interval
      " 00:45 ,7,8"};
  const CountFile file = parseCountLines(lines, 4);
  EXPECT_TRUE(file.trend);
  EXPECT_EQ(file.lines, 8);
  ASSERT_EQ(file.intervals.size(), 3u);
  EXPECT_EQ(file.intervals[0].time, "00:15");
  EXPECT_EQ(file.intervals[0].counts, (Counts{3, 0, 4, 5}));
  EXPECT_EQ(file.intervals[1].counts, (Counts{std::nullopt, std::nullopt, std::nullopt, 2}));
  // A short line leaves the channels it does not reach without a value.
  EXPECT_EQ(file.intervals[2].time, "00:45");
  EXPECT_EQ(file.intervals[2].counts, (Counts{7, 8, std::nullopt, std::nullopt}));
}

TEST(CountFile, AFileWithoutTheTrendHeaderHasNoIntervals) {
  for (const std::vector<std::string>& lines :
       {std::vector<std::string>{}, {"\"12\",\"TREND\",\"REPORT\"", "a", "b", "c", "00:15,1,2"}}) {
    const CountFile file = parseCountLines(lines, 2);
    EXPECT_FALSE(file.trend);
    EXPECT_TRUE(file.intervals.empty());
    EXPECT_EQ(file.lines, static_cast<int64_t>(lines.size()));
  }
}

}  // namespace
}  // namespace vz::test
