/*
 * Checks AnalyseFile, which reads a count file, sums its channels and writes entries to the
 * session log. Each case writes the file under d/, runs the analysis and compares the entries and
 * the location error flag. The leading digit of a count entry is 1 when every checked channel
 * counted, 2 when a channel stayed at zero while traffic passed the threshold, and 3 when such
 * traffic was low or nothing was read. TS is the number of sets, TR the number of data lines, CI
 * the sum of odd channels and CO the sum of even channels.
 */
#include "data/AnalyseFile.h"

#include <vector>

#include "data/DataFixture.h"

namespace vz::test {
namespace {

// Four header lines come before the data. The first must carry TREND and MONITOR as its second and
// third fields, with or without quotes. TR counts the lines after these four, so an empty file
// shows -4.
const std::string kHeader = "\"Station\",\"TREND\",\"MONITOR\",\"V2\"\r\nh1\r\nh2\r\nh3\r\n";

// Builds a file from the header and the given data lines, closing each line with CR LF.
std::string rows(const std::vector<std::string>& lines) {
  std::string out = kHeader;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

// One parameter set: the file text, the set count and threshold passed to AnalyseFile, and the
// entries and error flag expected afterwards.
struct AnalyseCase {
  const char* name;
  std::string content;
  // The number of sensor sets to check, at two channels each. With 2, rows 10,20,30,40 and 1,2,3,4
  // give CI 10+30+1+3=44 and CO 20+40+2+4=66.
  int16_t ts;
  // Zero stands for 50, as the ThresholdZero cases show: a count of 51 raises the error, but 50
  // does not.
  int16_t threshold;
  std::vector<std::string> entries;
  bool locationError;
};

using AnalyseFileRules = DataFixture;

class AnalyseFileTest : public DataFixture, public ::testing::WithParamInterface<AnalyseCase> {};

TEST_P(AnalyseFileTest, WritesTheExpectedEntries) {
  const AnalyseCase& c = GetParam();
  dir.write("d/F.DF", c.content);
  AnalyseFile(app, dir.path() + "/d/", "F.DF", c.ts, c.threshold, 1);
  EXPECT_EQ(app.sessionLogEntries, c.entries);
  EXPECT_EQ(app.locationError, c.locationError);
}

// Each case is named by its name field, so a failure shows which file text broke.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnalyseFileTest,
    ::testing::Values(
        AnalyseCase{"EveryChannelCounts",
                    rows({"1,10,20,30,40", "2,1,2,3,4"}),
                    2,
                    50,
                    {"1  F.DF    TS: 2  TR: 2  CI: 44  CO: 66"},
                    false},
        AnalyseCase{"ZeroChannelWithTraffic",
                    rows({"1,60,40,0,0", "2,60,40,0,0"}),
                    2,
                    50,
                    {"2  F.DF    Channels with 0 Counts: 3/4", "2  F.DF    TS: 2  TR: 2  CI: 120  CO: 80"},
                    true},
        AnalyseCase{"ZeroChannelLittleTraffic",
                    rows({"1,15,10,0,0", "2,15,10,0,0"}),
                    2,
                    50,
                    {"3  F.DF    TS: 2  TR: 2  CI: 30  CO: 20"},
                    false},
        AnalyseCase{"NoTrendMonitorHeader",
                    "Station,TREND,OTHER\r\nh\r\nh\r\nh\r\n1,99,99\r\n",
                    1,
                    50,
                    {"3  F.DF    TS: 1  TR: 1  CI: 0  CO: 0"},
                    false},
        AnalyseCase{"HeaderWithOneField",
                    "TREND\r\nh\r\nh\r\nh\r\n1,99,99\r\n",
                    1,
                    50,
                    {"3  F.DF    TS: 1  TR: 1  CI: 0  CO: 0"},
                    false},
        AnalyseCase{"EmptyFile", "", 2, 50, {"3  F.DF    TS: 2  TR: -4  CI: 0  CO: 0"}, false},
        AnalyseCase{"BlankLinesDoNotCount",
                    "\r\n  \r\nx, trend ,Monitor\r\n\r\nh1\r\nh2\r\n   \r\nh3\r\n1,5,6\r\n\r\n2,5,6\r\n",
                    1,
                    50,
                    {"1  F.DF    TS: 1  TR: 2  CI: 10  CO: 12"},
                    false},
        AnalyseCase{"TsZero", rows({"1,0,0"}), 0, 50, {"1  F.DF    TS: 0  TR: 1  CI: 0  CO: 0"}, false},
        AnalyseCase{"ThresholdZeroIsFiftyAbove",
                    rows({"1,51,0"}),
                    1,
                    0,
                    {"2  F.DF    Channels with 0 Counts: 2", "2  F.DF    TS: 1  TR: 1  CI: 51  CO: 0"},
                    true},
        AnalyseCase{"ThresholdZeroIsFiftyAtLimit",
                    rows({"1,50,0"}),
                    1,
                    0,
                    {"3  F.DF    TS: 1  TR: 1  CI: 50  CO: 0"},
                    false},
        AnalyseCase{"FieldsThatAreNoNumberAddNothing",
                    rows({"1,abc,2.5", "2,'7',3.5", "3,, 1e1 ", "4"}),
                    1,
                    50,
                    {"1  F.DF    TS: 1  TR: 4  CI: 7  CO: 16"},
                    false},
        AnalyseCase{"TotalsStayWithin32Bits",
                    rows({"1,2147483647,9999999999", "2,2147483647,1"}),
                    1,
                    50,
                    {"1  F.DF    TS: 1  TR: 2  CI: 2147483647  CO: 1"},
                    false},
        AnalyseCase{"LfOnlyLineEnds",
                    "x,TREND,MONITOR\nh\nh\nh\n1,3,4\n",
                    1,
                    50,
                    {"1  F.DF    TS: 1  TR: 1  CI: 3  CO: 4"},
                    false}),
    [](const auto& param) { return std::string(param.param.name); });

// Each of the 400 data lines adds 1 to CI and 2 to CO, so any lost line shows in the totals.
TEST_F(AnalyseFileRules, CountsEveryDataLineOfALongFile) {
  std::vector<std::string> lines;
  for (int k = 0; k < 400; ++k) lines.push_back(std::to_string(k) + ",1,2");
  dir.write("d/L.DF", rows(lines));
  AnalyseFile(app, dir.path() + "/d/", "L.DF", 1, 50, 1);
  EXPECT_EQ(app.sessionLogEntries, std::vector<std::string>{"1  L.DF    TS: 1  TR: 400  CI: 400  CO: 800"});
}

TEST_F(AnalyseFileRules, WatchesOnlyChannelsInTheMask) {
  // Channel 2 reads 0 here yet is not listed as a zero channel. Its count still goes into CO,
  // which is 0+7.
  app.location(1).channelMask[1] = '0';  // channel 2 is not watched
  dir.write("d/M.DF", rows({"1,100,0,0,7"}));
  AnalyseFile(app, dir.path() + "/d/", "M.DF", 2, 50, 1);
  EXPECT_EQ(app.sessionLogEntries, (std::vector<std::string>{"2  M.DF    Channels with 0 Counts: 3",
                                                             "2  M.DF    TS: 2  TR: 1  CI: 100  CO: 7"}));
}

// A missing file gives a single entry with status 2. It leaves the location error clear and writes
// nothing to the error log.
TEST_F(AnalyseFileRules, OfAMissingFileWritesOnlyTheNotFoundEntry) {
  const std::string folder = dir.path() + "/d/";
  AnalyseFile(app, folder, "GONE.DF", 2, 50, 1);
  EXPECT_EQ(app.sessionLogEntries, std::vector<std::string>{"2  GONE.DF    File not found on " + folder});
  EXPECT_FALSE(app.locationError);
  EXPECT_FALSE(dir.exists("veruzudive.log"));
}

// The analysis only ever sets the flag, so a faultless file leaves an earlier error standing.
TEST_F(AnalyseFileRules, NeverClearsLocationError) {
  app.locationError = true;
  dir.write("d/F.DF", rows({"1,1,1"}));
  AnalyseFile(app, dir.path() + "/d/", "F.DF", 1, 50, 1);
  EXPECT_TRUE(app.locationError);
}

TEST_F(AnalyseFileRules, SaysWhenTheFileHoldsMoreSensorSetsThanChecked) {
  // The second header line names the sets; channel 3 (of the second set) is dead.
  const std::string twoSets =
      "\"12\",\"TREND\",\"MONITOR\",\"V2\"\r\n\"STATION\",\"12\",\"SETS\",\"2\"\r\nI\r\nT\r\n"
      "1,60,40,0,5\r\n2,60,40,0,5\r\n";
  struct Case {
    int16_t ts;
    std::vector<std::string> entries;
    std::string logRow;  // empty: none
  };
  // With one set, the entry notes the set left unchecked. With three, channels 5 and 6, which the
  // file lacks, count as zero.
  const Case cases[] = {
      {1,
       {"1  F.DF    TS: 1  TR: 2  CI: 120  CO: 80  (holds 2 sensor sets, 1 checked)"},
       "F.DF holds 2 sensor sets, 1 checked"},
      // The setting matches the file: the entries are exactly the usual ones.
      {2, {"2  F.DF    Channels with 0 Counts: 3", "2  F.DF    TS: 2  TR: 2  CI: 120  CO: 90"}, ""},
      {3, {"2  F.DF    Channels with 0 Counts: 3/5/6", "2  F.DF    TS: 3  TR: 2  CI: 120  CO: 90"}, ""},
  };
  dir.write("d/F.DF", twoSets);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ts);
    // Session entries and run log rows collect across calls, so each case starts with both empty.
    app.sessionLogEntries.clear();
    app.run.current.log.clear();
    AnalyseFile(app, dir.path() + "/d/", "F.DF", c.ts, 50, 1);
    EXPECT_EQ(app.sessionLogEntries, c.entries);
    std::vector<std::string> rows;
    for (const LogEntry& e : app.run.current.log) rows.push_back(e.text);
    EXPECT_EQ(rows, c.logRow.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.logRow});
  }
}

}  // namespace
}  // namespace vz::test
