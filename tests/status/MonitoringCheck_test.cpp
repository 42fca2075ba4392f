// The check line for monitoring systems: its state, text and performance data, from the
// overview rows and through the program itself.
#include "status/MonitoringCheck.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/DateTime.h"
#include "support/ConfigFiles.h"
#include "support/ProgramProcess.h"
#include "support/TempDir.h"

namespace vz {
namespace {

// The code is the name's first two characters; days left empty means no data day is known, and the
// last result defaults to Served.
LocationHealth row(const std::string& name, std::optional<int64_t> days,
                   std::optional<SessionResult> last = SessionResult::Served) {
  LocationHealth h;
  h.code = name.substr(0, 2);
  h.name = name;
  h.daysWithoutData = days;
  h.lastResult = last;
  return h;
}

// "LABEL STATE - text | perfdata", each perfdata item 'label'=value[unit];[warn];[crit];[min];[max].
void expectPluginFormat(const std::string& line) {
  // Group 3 captures the perf data after " | "; the text part may hold neither "|" nor a newline.
  static const std::regex shape(R"(^VERUZUDIVE (OK|WARNING|CRITICAL|UNKNOWN) - [^|\n]+( \| (.*))?$)");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(line, m, shape)) << line;
  // A lower-case label, a number, an optional unit from the fixed list, then up to four ";" fields
  // that may be empty, as in "oldest_data_days=5;2;4;0;".
  static const std::regex item(R"(^[a-z_]+=[0-9.]+(s|ms|us|%|B|KB|MB|TB|c)?(;[0-9.]*){0,4}$)");
  const std::string perf = m[3];
  // Splits on single spaces; with no perf part, m[3] is empty and the loop body never runs.
  for (size_t at = 0, end = 0; at < perf.size(); at = end + 1) {
    end = perf.find(' ', at);
    if (end == std::string::npos) end = perf.size();
    EXPECT_TRUE(std::regex_match(perf.substr(at, end - at), item)) << perf.substr(at, end - at);
  }
}

TEST(MonitoringCheck, TheWorstLocationSetsTheStateAndTheLineNamesTheLateOnes) {
  struct Case {
    const char* what;
    std::vector<LocationHealth> rows;
    CheckThresholds t;
    CheckState state;
    const char* text;
    const char* perf;
  };
  // With a limit of 3 days, six rows are stale (Gus at 0 is not): the five oldest are listed by
  // falling days, and Fay at 4 becomes "and 1 more".
  const std::vector<LocationHealth> six = {row("Ann", 9), row("Bob", 5), row("Cid", 6), row("Dan", 7),
                                           row("Eve", 8), row("Fay", 4), row("Gus", 0)};
  // The oldest data day is set against the warning and critical days: North at 3 over 2 warns,
  // South at 5 over 4 is critical. A row with no day counts as fresh, a zero threshold is off and
  // leaves its perf field empty, and a "|" in a name turns into a space.
  const Case cases[] = {
      {"fresh",
       {row("North", 1), row("South", 0, SessionResult::Failed), row("New", std::nullopt, {})},
       {2, 4},
       CheckState::Ok,
       "3 locations, none without new data for more than 2 days",
       "fresh=3;;;0;3 stale=0;;;0;3 failed=1;;;0;3 oldest_data_days=1;2;4;0;"},
      {"warning",
       {row("North", 3), row("South", 1)},
       {2, 4},
       CheckState::Warning,
       "1 of 2 locations without new data for more than 2 days: North (3 d)",
       "fresh=1;;;0;2 stale=1;;;0;2 failed=0;;;0;2 oldest_data_days=3;2;4;0;"},
      {"critical, the oldest first",
       {row("North", 3), row("South", 5)},
       {2, 4},
       CheckState::Critical,
       "2 of 2 locations without new data for more than 2 days: South (5 d), North (3 d)",
       "fresh=0;;;0;2 stale=2;;;0;2 failed=0;;;0;2 oldest_data_days=5;2;4;0;"},
      {"the first five, then a count",
       six,
       {3, 30},
       CheckState::Warning,
       "6 of 7 locations without new data for more than 3 days: Ann (9 d), Eve (8 d), Dan (7 d), Cid (6 d), "
       "Bob (5 d) and 1 more",
       "fresh=1;;;0;7 stale=6;;;0;7 failed=0;;;0;7 oldest_data_days=9;3;30;0;"},
      {"a name with the separator",
       {row("A|B", 5)},
       {2, 2},
       CheckState::Critical,
       "1 of 1 locations without new data for more than 2 days: A B (5 d)",
       "fresh=0;;;0;1 stale=1;;;0;1 failed=0;;;0;1 oldest_data_days=5;2;2;0;"},
      {"thresholds off",
       {row("North", 40)},
       {0, 0},
       CheckState::Ok,
       "1 locations, none without new data",
       "fresh=1;;;0;1 stale=0;;;0;1 failed=0;;;0;1 oldest_data_days=40;;;0;"},
  };
  for (const Case& c : cases) {
    // Exit states follow the plugin convention: OK 0, WARNING 1, CRITICAL 2, UNKNOWN 3.
    const CheckOutcome out = monitoringCheck(c.rows, c.t);
    EXPECT_EQ(out.state, c.state) << c.what;
    EXPECT_EQ(out.line, std::string("VERUZUDIVE ") +
                            (c.state == CheckState::Ok        ? "OK"
                             : c.state == CheckState::Warning ? "WARNING"
                                                              : "CRITICAL") +
                            " - " + c.text + " | " + c.perf)
        << c.what;
    expectPluginFormat(out.line);
  }
}

std::string dataFileName(int64_t day) {
  const DateTime d = DateTime::fromDayNumber(day);
  char name[16];
  // The year is taken modulo 100, so every part of the name has two digits.
  std::snprintf(name, sizeof name, "DF%02d%02d%02d.101", d.year % 100, d.month, d.day);
  return name;
}

// Through the program, from the data days on disk: no history is needed.
TEST(MonitoringCheck, TheProgramAnswersWithTheExitCodeOfItsState) {
  test::ProgramFolder folder;
  test::LocationSpec north{"North", "N1"};
  north.subfolder = "north";
  test::LocationSpec south{"South", "S2"};
  south.subfolder = "south";
  folder.write({north, south});
  const int64_t today = systemNow().dayNumber();
  // North's newest data is from yesterday and South's from four days ago; only South passes the
  // 2-day default, and its four days give CRITICAL.
  folder.dir.write("data/north/" + dataFileName(today - 1), "\"101\",\"TREND\",\"MONITOR\"\r\n");
  folder.dir.write("data/south/" + dataFileName(today - 4), "\"102\",\"TREND\",\"MONITOR\"\r\n");
  const std::vector<std::string> env = {"VERUZUDIVE_HOME=" + folder.dir.path()};
  test::TempDir empty;
  test::TempDir scratch;

  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> env;
    int status;
    const char* start;
  };
  // A warning of 5 leaves both fresh; warning 3 with critical 6 makes South's 4 days a warning; an
  // empty home or a bad number gives UNKNOWN.
  const Case cases[] = {
      {{"--check", "--warning", "5"}, env, 0, "VERUZUDIVE OK - 2 locations, none"},
      {{"--check", "--warning", "3", "--critical", "6"}, env, 1, "VERUZUDIVE WARNING - 1 of 2 locations"},
      {{"--check"},
       env,
       2,
       "VERUZUDIVE CRITICAL - 1 of 2 locations without new data for more than 2 days: South (4 d)"},
      {{"--check"}, {"VERUZUDIVE_HOME=" + empty.path()}, 3, "VERUZUDIVE UNKNOWN - no VERuzudive.ini in "},
      {{"--check", "--warning", "x"}, env, 3, "VERUZUDIVE UNKNOWN - --warning wants a number of days"},
  };
  for (const Case& c : cases) {
    const test::ProgramOutcome out = test::runProgram(c.args, c.env, scratch);
    EXPECT_EQ(out.status, c.status) << c.args.back() << "\n" << out.out << out.err;
    // rfind at position 0 is true only when the output starts with the expected text.
    EXPECT_EQ(out.out.rfind(c.start, 0), 0u) << out.out;
    ASSERT_FALSE(out.out.empty());
    // The one newline must be the last character, so the answer is a single line.
    EXPECT_EQ(out.out.find('\n'), out.out.size() - 1) << "one line";
    expectPluginFormat(out.out.substr(0, out.out.size() - 1));
  }
  // The threshold options are refused without --check, with status 2.
  EXPECT_EQ(test::runProgram({"--warning", "3"}, env, scratch).status, 2) << "--warning without --check";
}

}  // namespace
}  // namespace vz
