#include "data/CountFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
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

// The analysis reads the counts from the file's text without keeping them: the values it
// gets are exactly those the intervals of its non-blank lines hold, quotes, odd fields,
// blank lines and mixed line ends and all.
TEST(CountFile, ForEachCountVisitsWhatTheIntervalsHold) {
  const std::vector<std::string> lines = {"\"12\",\"TREND\",\"MONITOR\",\"VRQ 4.2\"",
                                          "h1",
                                          "h2",
                                          "h3",
                                          "00:15,3,0,4,5",
                                          "00:30,,x,99999999999,2.5",
                                          "lonely",
                                          " 00:45 ,7,8",
                                          ",",
                                          "00:50,'1',\"2\",3,",
                                          "01:00, -4 ,+6,1e3,0x10,9,9",
                                          "01:15,5,,,"};
  const char* ends[] = {"\r\n", "\n", "\r", "\r\n   \r\n", "\n\n"};
  std::string text;
  for (size_t k = 0; k < lines.size(); ++k) text += lines[k] + (k + 1 < lines.size() ? ends[k % 5] : "");
  using Seen = std::vector<std::pair<int, int64_t>>;
  for (int channels : {0, 1, 4}) {
    Seen expected;
    for (const CountInterval& interval : parseCountLines(lines, channels).intervals)
      for (size_t j = 0; j < interval.counts.size(); ++j)
        if (interval.counts[j]) expected.emplace_back(static_cast<int>(j + 1), *interval.counts[j]);
    Seen visited;
    int64_t counted = 0;
    EXPECT_TRUE(forEachCount(text, channels, counted,
                             [&](int channel, int64_t value) { visited.emplace_back(channel, value); }));
    EXPECT_EQ(visited, expected) << channels;
    EXPECT_EQ(counted, static_cast<int64_t>(lines.size()));
    if (channels == 4) {
      EXPECT_EQ(visited.size(), 14u);
    }
  }
  int64_t counted = 0;
  EXPECT_FALSE(forEachCount("00:15,1,2\r\n\r\n00:30,3,4", 2, counted, [](int, int64_t) { FAIL(); }));
  EXPECT_EQ(counted, 2);
}

// Read from the file in blocks, the counts are the same as from the whole text, with a CR
// LF and a record cut at the block edges.
TEST(CountFile, ForEachCountInFileReadsBlocksAsTheWholeText) {
  const std::string head = "12,TREND,MONITOR,V2\r\nh1\r\nh2\r\nh3\r\n";
  std::string text = head;
  while (text.size() < 65536 - 14) text += "00:15,1,2,3\r\n";
  text.resize(65535, ' ');  // blanks to the edge: the first block ends in CR
  text += "\r\n00:30,4,5,6\r\n";
  while (text.size() < 2 * 65536 - 3) text += "7";
  text += ",8,9\r10:00,1\n11:00,2";  // the last line has no end
  TempDir dir;
  dir.write("f", text);
  using Seen = std::vector<std::pair<int, int64_t>>;
  for (int channels : {1, 3}) {
    Seen fromText;
    Seen fromFile;
    int64_t textLines = 0;
    int64_t fileLines = 0;
    forEachCount(text, channels, textLines, [&](int c, int64_t v) { fromText.emplace_back(c, v); });
    ASSERT_TRUE(forEachCountInFile(dir.file("f"), channels, fileLines,
                                   [&](int c, int64_t v) { fromFile.emplace_back(c, v); }));
    EXPECT_EQ(fromFile, fromText) << channels;
    EXPECT_EQ(fileLines, textLines);
    EXPECT_GT(fileLines, 4000);
  }
  int64_t lines = 0;
  EXPECT_FALSE(forEachCountInFile(dir.file("none"), 2, lines, [](int, int64_t) {}));
}

}  // namespace
}  // namespace vz::test
