// The program as a process against a logger that garbles its files in ways the frames do
// not show: what was not received exactly stays on the logger, and the run says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/ConfigFiles.h"
#include "support/ProgramProcess.h"
#include "support/SimulatorProcess.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace vz::test {
namespace {

std::vector<std::string> namesIn(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.path().filename().string().rfind(prefix, 0) == 0) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(HostileLogger, FilesNotReceivedExactlyStayOnTheLoggerAndFailTheRun) {
  TempDir loggers;
  const std::string root = generateLogger(loggers, "north", "101", 3);
  const std::string files = root + "/VRQ_DATA/";
  const std::vector<std::string> names = namesIn(files, "D");
  ASSERT_EQ(names.size(), 3u);
  const std::string lastOriginal = readBytes(files + names[2]);
  // One packet per file: the short one loses its last byte, the second is answered with
  // the first packet again (as packet 2, the end packet), the third lacks its last CR LF.
  SimulatorProcess sim(
      nlohmann::json{{"loggers",
                      {{{"name", "north"},
                        {"root", root},
                        {"password", "1234"},
                        {"tcp", "127.0.0.1:0"},
                        {"packet_size", 4096},
                        {"faults",
                         {{{"fault", "packet_bytes"}, {"delta", -1}, {"file", names[0]}, {"times", 0}},
                          {{"fault", "previous_packet"}, {"file", names[1]}, {"times", 0}},
                          {{"fault", "no_final_crlf"}, {"file", names[2]}}}}}}}});
  ASSERT_TRUE(sim.running()) << sim.error();

  ProgramFolder folder;
  LocationSpec n{"North", "N1"};
  n.port = std::to_string(sim.tcpPort("north"));
  n.subfolder = "north";
  n.autoStart = "Yes";
  n.deleteOnLogger = "Yes";
  folder.write({n});
  const std::vector<std::string> env = {"VERUZUDIVE_HOME=" + folder.dir.path()};
  TempDir scratch;
  const ProgramOutcome out = runProgram({"A"}, env, scratch);

  ASSERT_EQ(out.status, 3) << out.err << folder.dir.read("veruzudive.log");
  EXPECT_NE(out.err.find("veruzudive: North: 2 of 3 files not stored: File " + names[0] + " skipped: "),
            std::string::npos)
      << out.err;
  const size_t announced = fs::file_size(files + names[0]);
  EXPECT_NE(out.err.find(std::to_string(announced - 1) + " bytes received, " + std::to_string(announced) +
                         " announced!"),
            std::string::npos)
      << out.err;
  // The two files not received exactly stay on the logger; the third, stored with every
  // byte it had, is deleted there.
  EXPECT_TRUE(fs::exists(files + names[0]));
  EXPECT_TRUE(fs::exists(files + names[1]));
  EXPECT_FALSE(fs::exists(files + names[2]));
  const std::vector<std::string> stored = namesIn(folder.data() + "north", "DF");
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(readBytes(folder.data() + "north/" + stored[0]), lastOriginal);

  const ProgramOutcome status = runProgram({"--status", "--json"}, env, scratch);
  const nlohmann::json doc = nlohmann::json::parse(status.out);
  ASSERT_EQ(doc.at("locations").size(), 1u) << status.out;
  const auto& north = doc.at("locations").at(0);
  EXPECT_EQ(north.at("lastResult"), "partly") << status.out;
  EXPECT_NE(north.at("lastReason").get<std::string>().find("2 of 3 files not stored"), std::string::npos)
      << status.out;
}

}  // namespace
}  // namespace vz::test
