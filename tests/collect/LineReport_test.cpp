/*
 * Tests the line that a line child sends back through the pipe, and the command-line option that
 * starts one. encodeLine and decodeLine must carry a location's whole report and the session log
 * across as one line without a newline, and decodeLine must refuse malformed text with an error.
 * lineArguments and readLineCall must round-trip the location numbers, the after-others flag, the
 * command line and the encoded run options.
 */
#include "collect/LineReport.h"

#include <gtest/gtest.h>

#include "collect/LineChild.h"

namespace vz::test {
namespace {

TEST(LineReport, ALocationsStateCrossesThePipeWhole) {
  LineMessage sent;
  sent.kind = "done";
  LocationReport& r = sent.location;
  r.nr = 7;
  r.tally = {3, 2, 1, 2, LocationMark::Served, SessionResult::PartlyServed, "one file failed"};
  r.progress.files = {{"A.PTM", "DF070101.PTM", "V", "", "0:01", "1024", "4", "4", "-"},
                      {"B.PTM", "Failed", "-", "", "", "99", "1", "0", "X"}};
  // One log entry has non-ASCII bytes and one is wholly empty; both must come back unchanged.
  r.progress.log = {{"10:00:01:00", "Connecting \xC3\xA9"}, {"", ""}};
  r.counters = {4, 4, 3, 1024};
  r.texts = {"10:00", "10:01", "00:00:00:07", "PTM", "-"};
  r.step = {true, 0, 2, 1};
  r.statusLine = "Copying";
  r.statusVisible = true;
  r.selectedFile = 2;
  sent.sessionLog = {"0   Start session: Seven", "2  DF070101.PTM    Channels with 0 Counts: 3", "0   "};

  const std::string line = encodeLine(sent);
  // The encoded form holds no newline, so one message is exactly one line of the pipe.
  EXPECT_EQ(line.find('\n'), std::string::npos);
  LineMessage got;
  std::string error;
  // On failure the error text is printed, so a broken encoding shows why it was refused.
  ASSERT_TRUE(decodeLine(line, got, error)) << error;
  EXPECT_EQ(got.kind, "done");
  EXPECT_EQ(got.location.nr, 7);
  EXPECT_EQ(got.location.tally.stored, 2);
  EXPECT_EQ(got.location.tally.result, SessionResult::PartlyServed);
  EXPECT_EQ(got.location.tally.reason, "one file failed");
  EXPECT_EQ(got.location.progress.files, r.progress.files);
  EXPECT_EQ(got.location.progress.log, r.progress.log);
  EXPECT_EQ(got.location.counters.fileSize, 1024);
  EXPECT_EQ(got.location.texts.totalTime, "00:00:00:07");
  EXPECT_EQ(got.location.step.value, 1);
  EXPECT_EQ(got.location.selectedFile, 2);
  EXPECT_EQ(got.sessionLog, sent.sessionLog);
}

TEST(LineReport, AGarbledLineIsRefusedWithAReason) {
  // Empty text, unfinished JSON, an array instead of an object, an object with only a kind, and a
  // location number given as a string must each fail and leave a non-empty reason.
  for (const char* bad :
       {"", "{", "[1,2]", "{\"t\":\"launch\"}", "{\"t\":\"done\",\"location\":{\"nr\":\"x\"}}"}) {
    LineMessage m;
    std::string error;
    EXPECT_FALSE(decodeLine(bad, m, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

TEST(LineReport, TheLineOptionNamesItsLocationsAndTheRunsArguments) {
  RunOptions options;
  options.mask = "\\VRQ_DATA\\D12*.PTM";
  options.filePath = "\\VRQ_DATA\\";
  options.wholeYear = true;
  const auto args = lineArguments("/bin/vz", {3, 7, 9}, true, "A S", encodeRunOptions(options, true));
  // The first element of the arguments is the program path, so readLineCall gets only what follows
  // it.
  const LineCall call = readLineCall({args.begin() + 1, args.end()});
  EXPECT_TRUE(call.isLine);
  EXPECT_EQ(call.locations, (std::vector<int>{3, 7, 9}));
  EXPECT_TRUE(call.afterOthers);
  EXPECT_EQ(call.commandLine, "A S");
  RunOptions read;
  bool maskTyped = false;
  ASSERT_TRUE(decodeRunOptions(call.options, read, maskTyped));
  EXPECT_EQ(read.mask, options.mask);
  EXPECT_EQ(read.filePath, options.filePath);
  EXPECT_TRUE(read.wholeYear);
  // keepListedNames was never set and comes back false. maskTyped comes back true, matching the
  // true passed to encodeRunOptions.
  EXPECT_FALSE(read.keepListedNames);
  EXPECT_TRUE(maskTyped);
  // Refused calls are --line with no list, an empty list, a list with a non-number, location 0,
  // location 513, and --line that is not the first argument; each must give isLine false.
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{{"--line"},
                                                                                   {"--line", ""},
                                                                                   {"--line", "3,x"},
                                                                                   {"--line", "0"},
                                                                                   {"--line", "513"},
                                                                                   {"A", "--line", "3"}})
    EXPECT_FALSE(readLineCall(bad).isLine) << bad.size();
}

}  // namespace
}  // namespace vz::test
