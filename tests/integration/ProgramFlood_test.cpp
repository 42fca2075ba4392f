// The program as a process against a logger that floods the line after a frame start:
// memory stays small, the location fails with a reason, and the run goes on.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/ConfigFiles.h"
#include "support/ProgramProcess.h"
#include "support/SimulatorProcess.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace vz::test {
namespace {

// Counts entries whose names start with "DF", the stored data files. A missing folder counts zero,
// because the error-code overload yields an empty iteration.
size_t dataFiles(const std::string& folder) {
  size_t n = 0;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    n += e.path().filename().string().rfind("DF", 0) == 0;
  return n;
}

// The program's own bound. A sanitizer build carries shadow memory and a quarantine of
// freed blocks on top; growth without bound passes either limit within seconds.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kRssLimitKb = 400 * 1024;
#else
// In kB, so 100 MB in a normal build.
constexpr long kRssLimitKb = 100 * 1024;
#endif

TEST(ProgramFlood, AFloodingLoggerFailsItsLocationInLittleMemoryAndTheNextIsServed) {
  struct Case {
    bool direct;
    std::string bytes;
  };
  // Three cases: TCP flooded with 0x01 bytes, TCP flooded with random bytes, and a direct line
  // flooded with 0x01.
  for (const auto& [direct, bytes] : {Case{false, "0x01"}, Case{false, "random"}, Case{true, "0x01"}}) {
    SCOPED_TRACE((direct ? "direct line, " : "tcp, ") + bytes);
    TempDir loggers;
    nlohmann::json flooder = {{"name", "flooder"},
                              {"root", generateLogger(loggers, "flooder", "101", 2)},
                              {"faults", {{{"fault", "flood"}, {"bytes", bytes}}}}};
    // The flooder is a pseudo-terminal or a TCP listener; in the direct case the program reaches
    // it as COM2 through env.
    flooder[direct ? "serial" : "tcp"] = direct ? "auto" : "127.0.0.1:0";
    SimulatorProcess sim(nlohmann::json{{"loggers",
                                         {flooder,
                                          {{"name", "sound"},
                                           {"root", generateLogger(loggers, "sound", "102", 2)},
                                           {"tcp", "127.0.0.1:0"}}}}});
    ASSERT_TRUE(sim.running()) << sim.error();

    ProgramFolder folder;
    LocationSpec f{"Flooder", "F1"};
    f.subfolder = "flooder";
    f.autoStart = "Yes";
    if (direct) {
      f.linkType = "1";
      f.comport = 2;
    } else {
      f.port = std::to_string(sim.tcpPort("flooder"));
    }
    LocationSpec s{"Sound", "S2"};
    s.port = std::to_string(sim.tcpPort("sound"));
    s.subfolder = "sound";
    s.autoStart = "Yes";
    folder.write({f, s});

    TempDir scratch;
    std::vector<std::string> env = {"VERUZUDIVE_HOME=" + folder.dir.path()};
    if (direct) env.push_back("VERUZUDIVE_COM2=" + sim.serialPath("flooder"));
    // The second argument, 1024 * 1024 kB, is the resident-memory ceiling of the wait; as the
    // message below says, status -1 means the wait stopped the program.
    const ProgramOutcome out = waitProgram(startProgram({"A"}, env, scratch), 1024 * 1024);
    ASSERT_NE(out.status, -1) << "stopped: not ended in time or over 1 GB resident (peak " << out.peakRssKb
                              << " kB); " << out.err;
    // A peak of zero would mean memory was never measured, which would make the upper bound
    // meaningless.
    EXPECT_GT(out.peakRssKb, 0);
    EXPECT_LT(out.peakRssKb, kRssLimitKb) << "peak resident memory in kB";
    const std::string event = readBytes(folder.data() + "flooder/ZAZEZADA.F1");
    EXPECT_NE(event.find("Logfile VERuzudive Date: "), std::string::npos);
    // The flooder stores no file, yet Sound, served after it, gets both of its files.
    EXPECT_EQ(dataFiles(folder.data() + "flooder"), 0u);
    EXPECT_EQ(dataFiles(folder.data() + "sound"), 2u);
    EXPECT_NE(event.find("No response on receive time from Datalogger!"), std::string::npos) << event;
  }
}

}  // namespace
}  // namespace vz::test
