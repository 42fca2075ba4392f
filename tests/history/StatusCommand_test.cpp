// `veruzudive --status` through the program itself, after an automatic run against the
// simulator filled the history.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "history/HistoryDb.h"
#include "history/HistoryQueries.h"
#include "platform/DateTime.h"
#include "support/ConfigFiles.h"
#include "support/ProgramProcess.h"
#include "support/SimulatorProcess.h"
#include "support/TempDir.h"

namespace vz::test {
namespace {

// Finds the row in doc["locations"] with this code, throwing when there is none so the test fails
// naming the code.
const nlohmann::json& byCode(const nlohmann::json& doc, const std::string& code) {
  for (const auto& row : doc.at("locations"))
    if (row.at("code") == code) return row;
  throw std::runtime_error("no location " + code);
}

// Returns the line that starts with `start`, searched after a newline so the first line of text
// never matches; when that line is last and unterminated, find gives npos and substr takes the
// rest. Empty when absent.
std::string lineOf(const std::string& text, const std::string& start) {
  const size_t at = text.find("\n" + start);
  if (at == std::string::npos) return {};
  return text.substr(at + 1, text.find('\n', at + 1) - at - 1);
}

// An old data file in a location the run does not call: stale, known only from disk.
void oldDataFile(const ProgramFolder& folder) {
  // The DF200101 name dates this file 2020-01-01, checked below as Idle's last data day.
  folder.dir.write("data/idle/DF200101.103", "\"103\",\"TREND\",\"MONITOR\"\r\n");
}

// North is a simulated logger on TCP, Gone points at a closed port and Idle has only an old data
// file. After one automatic run --status must exit 1 because a location is stale, show North
// served and not stale, Gone failed and Idle stale with its 2020 day, and the JSON form must
// agree.
TEST(StatusCommand, AfterARunTheStatusTellsEachLocationAsTextAndJsonAndFlagsTheStaleOne) {
  TempDir loggers;
  SimulatorProcess sim(
      nlohmann::json{{"loggers",
                      {{{"name", "north"},
                        {"root", generateLogger(loggers, "north", "101", 3, 2, "--zero-channels 3")},
                        {"password", "1234"},
                        {"tcp", "127.0.0.1:0"}}}}});
  ASSERT_TRUE(sim.running()) << sim.error();

  ProgramFolder folder;
  LocationSpec north{"North", "N1"};
  // The simulator was given port 0 and reports the port it actually got.
  north.port = std::to_string(sim.tcpPort("north"));
  north.subfolder = "north";
  north.autoStart = "Yes";
  north.sensorSets = "2";
  LocationSpec gone{"Gone", "G2"};
  gone.port = "1";  // nothing listens there
  gone.subfolder = "gone";
  gone.autoStart = "Yes";
  LocationSpec idle{"Idle", "I3"};
  idle.subfolder = "idle";
  folder.write({north, gone, idle});
  oldDataFile(folder);
  // VERUZUDIVE_HOME points every program run below at the temporary folder.
  const std::vector<std::string> env = {"VERUZUDIVE_HOME=" + folder.dir.path()};

  TempDir scratch;
  const ProgramOutcome run = runProgram({"A"}, env, scratch);
  ASSERT_EQ(run.status, 3) << run.err << folder.dir.read("veruzudive.log");  // Gone failed

  const ProgramOutcome text = runProgram({"--status"}, env, scratch);
  EXPECT_EQ(text.status, 1) << text.err;
  const std::string northLine = lineOf(text.out, "N1 ");
  EXPECT_NE(northLine.find("North"), std::string::npos) << text.out;
  EXPECT_NE(northLine.find("served"), std::string::npos) << text.out;
  EXPECT_EQ(northLine.find("STALE"), std::string::npos) << text.out;
  EXPECT_NE(lineOf(text.out, "G2 ").find("failed"), std::string::npos) << text.out;
  EXPECT_NE(lineOf(text.out, "I3 ").find("2020-01-01"), std::string::npos) << text.out;
  EXPECT_NE(lineOf(text.out, "I3 ").find("STALE"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("3 locations, 1 stale"), std::string::npos) << text.out;

  const ProgramOutcome json = runProgram({"--status", "--json"}, env, scratch);
  EXPECT_EQ(json.status, 1) << json.err;
  const nlohmann::json doc = nlohmann::json::parse(json.out);
  EXPECT_EQ(doc.at("stale"), 1);
  const auto& n = byCode(doc, "N1");
  EXPECT_EQ(n.at("lastResult"), "served");
  EXPECT_EQ(n.at("daysWithoutData"), 0);
  EXPECT_FALSE(n.at("lastContact").is_null());
  EXPECT_GE(n.at("lastFiles").get<int>(), 3);
  EXPECT_GT(n.at("lastBytes").get<int64_t>(), 0);
  EXPECT_EQ(n.at("successRate30"), 1.0);
  EXPECT_EQ(n.at("zeroAlarms7"), 3) << "channel 3 stayed at zero on every day";
  const auto& g = byCode(doc, "G2");
  EXPECT_EQ(g.at("lastResult"), "failed");
  EXPECT_FALSE(g.at("lastReason").get<std::string>().empty());
  EXPECT_TRUE(g.at("lastContact").is_null());
  EXPECT_FALSE(g.at("stale"));  // no data ever: nothing to judge
  const auto& i = byCode(doc, "I3");
  EXPECT_TRUE(i.at("stale"));
  EXPECT_EQ(i.at("lastDataDay"), "2020-01-01");
  EXPECT_TRUE(i.at("lastResult").is_null());

  // The run recorded North's daily totals from the session log's figures.
  auto db = HistoryDb::openForReading(folder.dir.file("history.sqlite"));
  ASSERT_NE(db, nullptr);
  // Asks for the three days up to today by the system clock; each must have a positive ci and a
  // zero alarm.
  const auto totals = dayTotals(*db, "N1", systemNow().dayNumber(), 3);
  ASSERT_EQ(totals.size(), 3u);
  for (const DayTotals& t : totals) {
    EXPECT_GT(t.ci.value_or(0), 0) << t.day;
    EXPECT_TRUE(t.zeroAlarm) << t.day;
  }
}

// Without a history, --status exits 0 with a notice while no data file exists, exits 1 once the
// old file makes Idle stale, and never creates history.sqlite. Wrong use exits 2: --json without
// --status, or a home folder without VERuzudive.ini.
TEST(StatusCommand, WithoutHistoryTheDataFilesTellTheDaysAndNothingIsWritten) {
  ProgramFolder folder;
  LocationSpec idle{"Idle", "I3"};
  idle.subfolder = "idle";
  folder.write({idle});
  const std::vector<std::string> env = {"VERUZUDIVE_HOME=" + folder.dir.path()};
  TempDir scratch;

  const ProgramOutcome empty = runProgram({"--status"}, env, scratch);
  EXPECT_EQ(empty.status, 0) << empty.err;
  EXPECT_NE(empty.out.find("No collection history yet"), std::string::npos) << empty.out;

  oldDataFile(folder);
  const ProgramOutcome stale = runProgram({"--status", "--json"}, env, scratch);
  EXPECT_EQ(stale.status, 1) << stale.err;
  EXPECT_TRUE(byCode(nlohmann::json::parse(stale.out), "I3").at("stale"));
  EXPECT_FALSE(std::filesystem::exists(folder.dir.file("history.sqlite")));

  const ProgramOutcome wrong = runProgram({"--json"}, env, scratch);
  EXPECT_EQ(wrong.status, 2);
  TempDir nowhere;
  const ProgramOutcome none = runProgram({"--status"}, {"VERUZUDIVE_HOME=" + nowhere.path()}, scratch);
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.err.find("no VERuzudive.ini"), std::string::npos) << none.err;
}

}  // namespace
}  // namespace vz::test
