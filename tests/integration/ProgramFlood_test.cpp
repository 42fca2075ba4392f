// The program as a process against a logger that floods the line after a frame start:
// memory stays small, the location fails with a reason, and the run goes on.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "../ui/MainWindowFixture.h"
#include "support/SimulatorProcess.h"
#include "support/TempDir.h"

extern char** environ;

namespace fs = std::filesystem;

namespace vz::test {
namespace {

struct Outcome {
  int status = -1;      // exit status; -1 when it did not end in time
  long peakRssKb = -1;  // the most resident memory the process ever had
  std::string err;
};

Outcome runProgram(const std::vector<std::string>& extraEnv, const TempDir& scratch) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string v = *e;
    if (v.rfind("DISPLAY=", 0) == 0 || v.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
        v.rfind("QT_QPA_PLATFORM=", 0) == 0 || v.rfind("VERUZUDIVE_", 0) == 0)
      continue;
    env.push_back(v);
  }
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  std::vector<char*> envp;
  for (auto& v : env) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::string program = VZ_PROGRAM, mode = "A";
  char* argv[] = {program.data(), mode.data(), nullptr};

  const std::string errPath = scratch.file("program.err");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, VZ_PROGRAM, &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  Outcome out;
  if (rc != 0) return out;

  // A generous safety net: a run that grows without bound is stopped long before it
  // troubles the machine.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, WNOHANG, &usage) == 0) {
    const bool late = std::chrono::steady_clock::now() > deadline;
    long rssKb = 0;
    const std::string proc = readBytes("/proc/" + std::to_string(pid) + "/status");
    const size_t at = proc.find("VmRSS:");
    if (at != std::string::npos) rssKb = std::stol(proc.substr(at + 6));
    if (late || rssKb > 1024 * 1024) {
      kill(pid, SIGKILL);
      wait4(pid, &status, 0, &usage);
      out.peakRssKb = usage.ru_maxrss;
      out.err = readBytes(errPath);
      return out;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  out.peakRssKb = usage.ru_maxrss;
  out.err = readBytes(errPath);
  return out;
}

std::string generate(const TempDir& dir, const std::string& name, const std::string& station) {
  const std::string root = dir.file(name);
  const std::string cmd = std::string(VZ_LOGGERSIM) + " --generate " + root + " --station " + station +
                          " --sets 2 --days 2 > /dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  return root;
}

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
constexpr long kRssLimitKb = 100 * 1024;
#endif

TEST(ProgramFlood, AFloodingLoggerFailsItsLocationInLittleMemoryAndTheNextIsServed) {
  struct Case {
    bool direct;
    std::string bytes;
  };
  for (const auto& [direct, bytes] : {Case{false, "0x01"}, Case{false, "random"}, Case{true, "0x01"}}) {
    SCOPED_TRACE((direct ? "direct line, " : "tcp, ") + bytes);
    TempDir loggers;
    nlohmann::json flooder = {{"name", "flooder"},
                              {"root", generate(loggers, "flooder", "101")},
                              {"faults", {{{"fault", "flood"}, {"bytes", bytes}}}}};
    flooder[direct ? "serial" : "tcp"] = direct ? "auto" : "127.0.0.1:0";
    SimulatorProcess sim(nlohmann::json{
        {"loggers",
         {flooder,
          {{"name", "sound"}, {"root", generate(loggers, "sound", "102")}, {"tcp", "127.0.0.1:0"}}}}});
    ASSERT_TRUE(sim.running()) << sim.error();

    ProgramFolder folder;
    LocationSpec f{"Flooder", "F1"};
    f.subpath = "flooder";
    f.autostart = "Yes";
    if (direct) {
      f.verbinding = "1";
      f.comport = 2;
    } else {
      f.port = std::to_string(sim.tcpPort("flooder"));
    }
    LocationSpec s{"Sound", "S2"};
    s.port = std::to_string(sim.tcpPort("sound"));
    s.subpath = "sound";
    s.autostart = "Yes";
    folder.write({f, s});

    TempDir scratch;
    std::vector<std::string> env = {"VERUZUDIVE_HOME=" + folder.dir.path()};
    if (direct) env.push_back("VERUZUDIVE_COM2=" + sim.serialPath("flooder"));
    const Outcome out = runProgram(env, scratch);
    ASSERT_NE(out.status, -1) << "stopped: not ended in time or over 1 GB resident (peak " << out.peakRssKb
                              << " kB); " << out.err;
    EXPECT_GT(out.peakRssKb, 0);
    EXPECT_LT(out.peakRssKb, kRssLimitKb) << "peak resident memory in kB";
    const std::string event = readBytes(folder.data() + "flooder/ZAZEZADA.F1");
    EXPECT_NE(event.find("Logfile VERuzudive Date: "), std::string::npos);
    EXPECT_EQ(dataFiles(folder.data() + "flooder"), 0u);
    EXPECT_EQ(dataFiles(folder.data() + "sound"), 2u);
    EXPECT_NE(event.find("No response on receive time from Datalogger!"), std::string::npos) << event;
  }
}

}  // namespace
}  // namespace vz::test
