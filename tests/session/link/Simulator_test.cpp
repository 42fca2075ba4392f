// The logger simulator as a program: many loggers in one process, a clean stop, its
// configuration errors, the count files it generates, and its answers to --help and --version.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "LinkFixture.h"
#include "session/link/AsioLoggerLink.h"
#include "support/SimulatorProcess.h"

namespace fs = std::filesystem;

namespace vz::test {
namespace {

// Runs the simulator executable as a separate program and checks it as a whole. This covers
// serving 512 loggers from one process, removing its line links when it stops, reporting each
// configuration error, generating count files on request, and answering help and version requests.
// The SimulatorProcess tests start it from a JSON configuration and talk to it over loopback TCP.
// The generator and help tests instead run the executable through std::system, with output sent to
// files or discarded. split and unquote are small text helpers for checking the generated files.
std::vector<std::string> split(const std::string& text, const std::string& sep) {
  std::vector<std::string> out;
  size_t start = 0;
  // Every separator ends a field, and the text after the last one is always added. So "a,b," gives
  // "a", "b" and an empty field, and text with no separator comes back whole.
  for (size_t at; (at = text.find(sep, start)) != std::string::npos; start = at + sep.size()) {
    out.push_back(text.substr(start, at - start));
  }
  out.push_back(text.substr(start));
  return out;
}

std::string unquote(std::string s) {
  std::erase(s, '"');
  return s;
}

TEST(Simulator, ServesManyLoggersInOneProcess) {
  LoggerRoot root;
  nlohmann::json loggers = nlohmann::json::array();
  for (int i = 0; i < 512; ++i) {
    auto cfg = loggerConfig("L" + std::to_string(i), root.path());
    cfg["tcp"] = "127.0.0.1:0";
    // Every 64th logger also gets a serial line, which gives 0, 64, up to 448, so L448 has one.
    if (i % 64 == 0) cfg["serial"] = "auto";
    loggers.push_back(cfg);
  }
  SimulatorProcess sim(nlohmann::json{{"loggers", loggers}, {"modems", {"auto"}}});
  ASSERT_TRUE(sim.running()) << sim.error();
  FakeHost host;
  for (int i : {0, 255, 511}) {
    const std::string name = "L" + std::to_string(i);
    ASSERT_GT(sim.tcpPort(name), 0) << name;
    AsioLoggerLink link(host);
    ASSERT_EQ(link.openNetwork("127.0.0.1", std::to_string(sim.tcpPort(name)), 2, 15.0), OpenStatus::Open)
        << name;
    EXPECT_TRUE(fetch(link, LoggerCommand::Open, "\\VRQ_DATA\\BLOB.BIN").data == root.binary) << name;
    link.closeNetwork();
    // One command log entry per command: the open, five data packets of the 5000-byte blob, and
    // the end packet.
    EXPECT_EQ(sim.commands(name).size(), 7u) << name;  // open, five data packets, end packet
  }
  EXPECT_FALSE(sim.serialPath("L448").empty());
  EXPECT_EQ(sim.modemPaths().size(), 1u);
}

TEST(Simulator, StopsCleanlyAndRemovesItsLinks) {
  LoggerRoot root;
  auto cfg = loggerConfig("north", root.path());
  cfg["serial"] = "auto";
  cfg["tcp"] = "127.0.0.1:0";
  SimulatorProcess sim(nlohmann::json{{"loggers", {cfg}}, {"modems", {"auto"}}});
  ASSERT_TRUE(sim.running()) << sim.error();
  const std::string line = sim.serialPath("north");
  const std::string modem = sim.modemPaths().at(0);
  EXPECT_TRUE(fs::is_symlink(line));
  EXPECT_TRUE(fs::is_symlink(modem));
  EXPECT_EQ(sim.stop(), 0);
  // symlink_status does not follow the link, so a link left dangling would still count as
  // existing.
  EXPECT_FALSE(fs::exists(fs::symlink_status(line)));
  EXPECT_FALSE(fs::exists(fs::symlink_status(modem)));
}

TEST(Simulator, RefusesABadConfiguration) {
  LoggerRoot root;
  TempDir dir;
  dir.write("file", "x");
  struct Case {
    nlohmann::json config;
    std::string says;
  };
  const std::vector<Case> cases = {
      {{{"loggers", {{{"name", "a"}, {"root", root.path()}, {"colour", "red"}}}}}, "unknown key \"colour\""},
      {{{"loggers", {{{"name", "a"}, {"root", root.path()}, {"faults", {{{"fault", "boom"}}}}}}}},
       "unknown fault \"boom\""},
      {{{"loggers", {{{"name", "a"}, {"root", root.path() + "/nope"}}}}}, "is not a folder"},
      {{{"loggers", {{{"name", "a"}, {"root", root.path()}, {"tcp", "localhost"}}}}},
       "not a numeric HOST:PORT"},
      {{{"loggers", {{{"name", "a"}, {"root", root.path()}}, {{"name", "a"}, {"root", root.path()}}}}},
       "name used twice"},
      {{{"modems", {dir.file("file")}}}, "exists and is not a link"},
      {{{"loggers",
         {{{"name", "a"}, {"root", root.path()}, {"faults", {{{"fault", "flood"}, {"bytes", "zeros"}}}}}}}},
       "\"bytes\" must be"},
      {{{"loggers", {{{"name", "a"}, {"root", root.path()}, {"faults", {{{"fault", "header"}}}}}}}},
       "\"size\" or \"packets\""},
      {{{"loggers", {{{"name", "a"}, {"root", root.path()}, {"faults", {{{"fault", "listing_length"}}}}}}}},
       "\"entries\""},
      {{{"loggers",
         {{{"name", "a"},
           {"root", root.path()},
           {"faults", {{{"fault", "event_name"}, {"code", "a\\b"}}}}}}}},
       "\"code\" is needed"},
  };
  // A rejected configuration never leaves a running simulator, and its error text contains the
  // expected phrase.
  for (const auto& c : cases) {
    SimulatorProcess sim(c.config);
    EXPECT_FALSE(sim.running());
    EXPECT_NE(sim.error().find(c.says), std::string::npos) << sim.error();
  }
  // The plain file given as a modem path must be left untouched, not replaced by a link.
  EXPECT_EQ(dir.read("file"), "x");
}

TEST(Simulator, GeneratesCountFilesAsALoggerWrites) {
  TempDir dir;
  const std::string command =
      std::string("'") + VZ_LOGGERSIM + "' --generate '" + dir.path() +
      "' --station 12 --sets 4 --days 7 --zero-channels 3,5 --start 2026-12-30 > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);

  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.file("VRQ_DATA")))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  // Seven days from 2026-12-30 span two December files and five January files, named by month and
  // day.
  EXPECT_EQ(names, (std::vector<std::string>{"D0101.PTM", "D0102.PTM", "D0103.PTM", "D0104.PTM", "D0105.PTM",
                                             "D1230.PTM", "D1231.PTM"}));
  EXPECT_TRUE(dir.exists("VRQ/EVENT.FIL"));
  EXPECT_TRUE(dir.exists("VRQ/EVENT.LOG"));

  const std::string text = dir.read("VRQ_DATA/D0102.PTM");
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  auto lines = split(text.substr(0, text.size() - 2), "\r\n");
  for (const auto& l : lines) EXPECT_EQ(l.find('\n'), std::string::npos);
  // Each file holds four header lines and 96 data lines. split needs the final CRLF stripped
  // first, or it would add an empty last line.
  ASSERT_EQ(lines.size(), 4u + 96u);
  const auto first = split(lines[0], ",");
  ASSERT_GE(first.size(), 5u);
  EXPECT_EQ(unquote(first[0]), "12");
  EXPECT_EQ(unquote(first[1]), "TREND");
  EXPECT_EQ(unquote(first[2]), "MONITOR");
  // The date field of D0102 reads 27-01-02, year first in two digits.
  EXPECT_EQ(unquote(first[4]), "27-01-02");

  std::vector<long> totals(9, 0);
  for (size_t i = 4; i < lines.size(); ++i) {
    const auto fields = split(lines[i], ",");
    ASSERT_EQ(fields.size(), 9u) << lines[i];
    // Fields 1 to 8 are channel counts, and field 0 is not summed.
    for (int c = 1; c <= 8; ++c) totals[c] += std::stol(fields[c]);
  }
  for (int c = 1; c <= 8; ++c) {
    // Channels listed in --zero-channels must sum to zero, while every other channel must carry
    // real counts.
    if (c == 3 || c == 5) {
      EXPECT_EQ(totals[c], 0) << c;
    } else {
      EXPECT_GT(totals[c], 500) << c;
    }
  }
  // The same options give the same files.
  TempDir again;
  const std::string repeat =
      std::string("'") + VZ_LOGGERSIM + "' --generate '" + again.path() +
      "' --station 12 --sets 4 --days 7 --zero-channels 3,5 --start 2026-12-30 > /dev/null";
  ASSERT_EQ(std::system(repeat.c_str()), 0);
  // Generation is deterministic: the same options give byte-identical files.
  EXPECT_EQ(again.read("VRQ_DATA/D0102.PTM"), text);

  const std::string bad = std::string("'") + VZ_LOGGERSIM + "' --generate '" + again.path() +
                          "' --station 12 --sets 2 --days 1 --zero-channels 9 2> /dev/null";
  // Channel 9 in --zero-channels makes the generator refuse these options with a non-zero exit.
  EXPECT_NE(std::system(bad.c_str()), 0);
}

// Asked for its usage or version it answers on standard output with success; a wrong
// command line gets the usage on standard error and the usage fault's status.
TEST(Simulator, AnswersHelpAndVersionOnStandardOutput) {
  struct Case {
    const char* args;
    int status;
    std::string out;  // what standard output starts with; empty: nothing
    std::string err;  // what standard error starts with; empty: nothing
  };
  const std::string version = "loggersim " + std::to_string(VZ_VERSION_MAJOR) + "." +
                              std::to_string(VZ_VERSION_MINOR) + "." + std::to_string(VZ_VERSION_PATCH) +
                              "\n";
  const Case cases[] = {{"--help", 0, "usage: loggersim CONFIG.json", ""},
                        {"-h", 0, "usage: loggersim CONFIG.json", ""},
                        {"--version", 0, version, ""},
                        {"--bogus", 2, "", "usage: loggersim CONFIG.json"},
                        {"", 2, "", "usage: loggersim CONFIG.json"}};
  // Each case gets its own folder, so output from one run cannot show up in the next case's
  // checks.
  for (const Case& c : cases) {
    TempDir dir;
    const std::string command = std::string("'") + VZ_LOGGERSIM + "' " + c.args + " > '" + dir.file("out") +
                                "' 2> '" + dir.file("err") + "'";
    // std::system returns a wait status on POSIX, so WIFEXITED and WEXITSTATUS are needed to read
    // the program's exit code.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << c.args;
    EXPECT_EQ(WEXITSTATUS(status), c.status) << c.args;
    const std::string out = dir.read("out"), err = dir.read("err");
    EXPECT_EQ(out.substr(0, c.out.size()), c.out) << c.args;
    // An empty expected text means the stream must stay empty, not just start with nothing.
    EXPECT_EQ(out.empty(), c.out.empty()) << c.args << out;
    EXPECT_EQ(err.substr(0, c.err.size()), c.err) << c.args;
    EXPECT_EQ(err.empty(), c.err.empty()) << c.args << err;
  }
}

}  // namespace
}  // namespace vz::test
