// The program as a process: `veruzudive A` on a prepared folder against the simulator.
#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/ConfigFiles.h"
#include "support/ProgramProcess.h"
#include "support/SimulatorProcess.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace vz::test {
namespace {

// Sorted names of the regular files in a folder; a missing folder gives an empty list.
std::vector<std::string> filesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.is_regular_file()) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Program, AutomaticRunOverTcpAndADirectLineFetchesStoresLogsAndEnds) {
  TempDir loggers;
  const std::string north = generateLogger(loggers, "north", "101", 3);
  // South's logger is generated with "--zero-channels 3", which the session-log check below
  // expects to report as a channel with 0 counts.
  const std::string south = generateLogger(loggers, "south", "102", 2, 2, "--zero-channels 3");
  SimulatorProcess sim(
      nlohmann::json{{"loggers",
                      {{{"name", "north"}, {"root", north}, {"password", "1234"}, {"tcp", "127.0.0.1:0"}},
                       {{"name", "south"}, {"root", south}, {"password", "1234"}, {"serial", "auto"}}}}});
  ASSERT_TRUE(sim.running()) << sim.error();

  ProgramFolder folder;
  LocationSpec n{"North", "N1"};
  n.port = std::to_string(sim.tcpPort("north"));
  n.subfolder = "north";
  n.autoStart = "Yes";
  n.fileExt = "PTM";
  LocationSpec s{"South", "S2"};
  s.linkType = "1";
  s.comport = 2;
  s.subfolder = "south";
  // "YES" in capitals is also expected to mark the location for the automatic run, since South's
  // files must be fetched.
  s.autoStart = "YES";
  s.fileExt = "PTM";
  s.sensorSets = "2";
  LocationSpec idle{"Idle", "I3"};  // not marked for the automatic run
  folder.write({n, s, idle});

  TempDir scratch;
  const ProgramOutcome out = runProgram(
      {"A"}, {"VERUZUDIVE_HOME=" + folder.dir.path(), "VERUZUDIVE_COM2=" + sim.serialPath("south")}, scratch);
  ASSERT_EQ(out.status, 0) << out.err << folder.dir.read("veruzudive.log");

  const auto northFiles = filesIn(folder.data() + "north");
  const auto southFiles = filesIn(folder.data() + "south");
  // count_if returns a signed count, which is compared with plain ints below.
  auto count = [](const std::vector<std::string>& files, const std::string& prefix) {
    return std::count_if(files.begin(), files.end(),
                         [&](const std::string& f) { return f.rfind(prefix, 0) == 0; });
  };
  EXPECT_EQ(count(northFiles, "DF"), 3);
  EXPECT_EQ(count(southFiles, "DF"), 2);
  EXPECT_EQ(count(northFiles, "ZAZEZADA.N1"), 1);
  EXPECT_EQ(count(southFiles, "ZAZEZADA.S2"), 1);
  EXPECT_FALSE(fs::exists(folder.data() + "idle"));
  // 3 from North plus 2 from South.
  EXPECT_EQ(count(filesIn(folder.backup()), "DF"), 5);  // the copies of both locations

  const std::string event = readBytes(folder.data() + "north/ZAZEZADA.N1");
  EXPECT_NE(event.find("Logfile VERuzudive Date: "), std::string::npos);
  const auto sessionLogs = filesIn(folder.data() + "SesLog");
  ASSERT_EQ(sessionLogs.size(), 1u);
  const std::string sessionLog = readBytes(folder.data() + "SesLog/" + sessionLogs[0]);
  EXPECT_NE(sessionLog.find("Start session: North"), std::string::npos);
  EXPECT_NE(sessionLog.find("Channels with 0 Counts: "), std::string::npos)
      << sessionLog;  // south's dead channel
  // The simulator must have logged commands from North, so it was really called over TCP.
  EXPECT_TRUE(sim.commands("north").size() > 0);
}

// The ini has a section and one key yet is reported as not found. A status of -1 would mean the
// wait gave up, so the program must end by itself.
TEST(Program, ASettingsFileWithoutItsMarkerEndsAsAFailedStartWithoutWaitingForAnAnswer) {
  ProgramFolder folder;
  folder.write({{"North", "N1"}});
  folder.dir.write("VERuzudive.ini", "[Settings]\r\nDATAPATH=x\r\n");
  TempDir scratch;
  const ProgramOutcome out = runProgram({"/a"}, {"VERUZUDIVE_HOME=" + folder.dir.path()}, scratch);
  EXPECT_NE(out.status, 0);
  EXPECT_NE(out.status, -1) << "the program waited for an answer";
  EXPECT_NE(out.err.find("VERuzudive.ini not found!"), std::string::npos) << out.err;
  EXPECT_NE(folder.dir.read("veruzudive.log").find("VERuzudive.ini not found!"), std::string::npos);
}

TEST(Program, AnUnreachableLoggerIsLoggedAndTheRunEndsAsFailed) {
  ProgramFolder folder;
  LocationSpec gone{"Gone", "G1"};
  gone.port = "1";  // nothing listens there
  gone.subfolder = "gone";
  gone.autoStart = "Yes";
  folder.write({gone});
  TempDir scratch;
  const ProgramOutcome out = runProgram({"A"}, {"VERUZUDIVE_HOME=" + folder.dir.path()}, scratch);
  // Status 3 marks a run in which a location failed.
  ASSERT_EQ(out.status, 3) << out.err;
  EXPECT_EQ(out.err.rfind("veruzudive: Gone: ", 0), 0u) << out.err;
  const std::string event = readBytes(folder.data() + "gone/ZAZEZADA.G1");
  EXPECT_NE(event.find("Logfile VERuzudive Date: "), std::string::npos);
  // The logger was never reached, so the logged connection time stays at zero.
  EXPECT_NE(event.find("Total connectiontime: 00:00:00:00\r\n"), std::string::npos) << event;
  EXPECT_EQ(filesIn(folder.data() + "gone").size(), 1u);  // only the event file
}

// A logger whose packets come slowly, so that a run is busy long enough to be disturbed.
struct SlowLogger {
  // The order matters: loggers exists before sim uses it, and sim's ports exist before the
  // constructor body writes the folder.
  TempDir loggers;
  SimulatorProcess sim;
  ProgramFolder folder;
  TempDir scratch;

  // 64-byte packets, each request delayed by 100 ms, stretch a three-file transfer over many
  // seconds.
  SlowLogger()
      : sim(nlohmann::json{{"loggers",
                            {{{"name", "north"},
                              {"root", generateLogger(loggers, "north", "101", 3)},
                              {"password", "1234"},
                              {"tcp", "127.0.0.1:0"},
                              {"packet_size", 64},
                              {"faults", {{{"fault", "slow"}, {"cmd", 6}, {"ms", 100}, {"times", 0}}}}}}}}) {
    LocationSpec n{"North", "N1"};
    n.port = std::to_string(sim.tcpPort("north"));
    n.subfolder = "north";
    n.autoStart = "Yes";
    folder.write({n});
  }
  std::vector<std::string> env() const { return {"VERUZUDIVE_HOME=" + folder.dir.path()}; }
  // Waits until the program has fetched a few packets: the location is being served.
  bool busy() const {
    // Gives up after 60 seconds so that a run which never starts fails the test instead of hanging
    // it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      int packets = 0;
      for (const auto& c : sim.commands("north"))
        if (c.value("cmd", 0) == 6) ++packets;
      if (packets >= 3) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
};

// SIGTERM alone closes the location and ends with status 5; SIGINT followed at once by SIGTERM
// ends the process by a signal.
TEST(Program, ASignalClosesTheLocationLikeStopAndASecondEndsTheProgramAtOnce) {
  {
    SlowLogger l;
    ASSERT_TRUE(l.sim.running()) << l.sim.error();
    const ProgramRun run = startProgram({"A"}, l.env(), l.scratch);
    ASSERT_TRUE(l.busy());
    kill(run.pid, SIGTERM);
    const ProgramOutcome out = waitProgram(run);
    ASSERT_EQ(out.status, 5) << out.err << l.folder.dir.read("veruzudive.log");
    EXPECT_NE(out.err.find("veruzudive: North: Stopped by signal SIGTERM!"), std::string::npos) << out.err;
    const std::string event = readBytes(l.folder.data() + "north/ZAZEZADA.N1");
    EXPECT_NE(event.find("Stopped by signal SIGTERM!"), std::string::npos) << event;
    EXPECT_NE(event.find("Closing line"), std::string::npos) << event;
    EXPECT_EQ(filesIn(l.folder.data() + "SesLog").size(), 1u);
    // Whatever was stored before the stop has its backup copy.
    std::vector<std::string> stored;
    for (const auto& f : filesIn(l.folder.data() + "north"))
      if (f.rfind("DF", 0) == 0) stored.push_back(f);
    // Backup names equal the stored DF names in sorted order: nothing stored lacks a copy and
    // nothing extra is there.
    EXPECT_EQ(filesIn(l.folder.backup()), stored);
  }
  {
    SlowLogger l;
    ASSERT_TRUE(l.sim.running()) << l.sim.error();
    const ProgramRun run = startProgram({"A"}, l.env(), l.scratch);
    ASSERT_TRUE(l.busy());
    kill(run.pid, SIGINT);
    kill(run.pid, SIGTERM);
    const ProgramOutcome out = waitProgram(run);
    // Either signal may be the one that ends it; the status is 128 plus that signal's number, the
    // same form expected after SIGKILL below.
    EXPECT_TRUE(out.status == 128 + SIGTERM || out.status == 128 + SIGINT) << out.status << out.err;
  }
}

// The file name of the running executable, read through /proc; an empty string if the link cannot
// be read.
std::string executableOf(pid_t pid) {
  std::error_code ec;
  return fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec).filename().string();
}

// Scans the process's memory maps for any mapping whose line mentions libcurl.
bool mapsLibcurl(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  for (std::string line; std::getline(maps, line);)
    if (line.find("libcurl") != std::string::npos) return true;
  return false;
}

// Without a display the window program hands the run to the headless program beside it, also
// when the environment names Qt's offscreen platform; alone, it runs it offscreen itself.
// Either way a signal stops it as Stop does, and a run that mails and uploads nothing never
// loads the mail and transfer library.
TEST(Program, AnUnattendedRunWithoutADisplayRunsInTheHeadlessProgramWhenItIsThere) {
  // A copy of the program alone in a folder, with no veruzudive-headless beside it.
  TempDir alone;
  const std::string lonely = alone.file("veruzudive");
  fs::copy_file(VZ_PROGRAM, lonely);
  struct Case {
    std::string program;
    std::string platform;  // QT_QPA_PLATFORM; empty: not set
    std::string runsIn;
  };
  // The first two cases use the installed program, which has the headless program beside it; the
  // third uses the lone copy.
  const Case cases[] = {{VZ_PROGRAM, "", "veruzudive-headless"},
                        {VZ_PROGRAM, "offscreen", "veruzudive-headless"},
                        {lonely, "", "veruzudive"}};
  for (const auto& [program, platform, runsIn] : cases) {
    SlowLogger l;
    ASSERT_TRUE(l.sim.running()) << l.sim.error();
    std::vector<std::string> env = l.env();
    // Only the second case sets QT_QPA_PLATFORM; no case sets DISPLAY.
    if (!platform.empty()) env.push_back("QT_QPA_PLATFORM=" + platform);
    const ProgramRun run = startProgram({"A"}, env, l.scratch, "program", program);
    ASSERT_TRUE(l.busy());
    // Checked on the same pid while the transfer is busy: seeing the headless executable under
    // that pid shows the hand-over replaces the process rather than starting a child.
    EXPECT_EQ(executableOf(run.pid), runsIn) << program;
    EXPECT_FALSE(mapsLibcurl(run.pid)) << program;
    kill(run.pid, SIGTERM);
    const ProgramOutcome out = waitProgram(run);
    EXPECT_EQ(out.status, 5) << program << "\n" << out.err;
    EXPECT_NE(out.err.find("veruzudive: North: Stopped by signal SIGTERM!"), std::string::npos) << out.err;
  }
  // A line has no offscreen fallback: without the headless program it says what is missing.
  TempDir scratch;
  // A line run from the lone copy with an empty environment.
  const ProgramOutcome line = waitProgram(startProgram({"--line", "1"}, {}, scratch, "line", lonely));
  // Status 2, the same as for other refused command lines.
  EXPECT_EQ(line.status, 2);
  EXPECT_NE(line.err.find("veruzudive: a line needs veruzudive-headless beside veruzudive"),
            std::string::npos)
      << line.err;
}

TEST(Program, ALineForALocationTheListDoesNotHoldSaysSoAndEnds) {
  ProgramFolder folder;
  folder.write({{"North", "N1"}});
  TempDir scratch;
  // "1,2" asks for locations 1 and 2, but the list written above holds only one location.
  const ProgramOutcome out = runProgram({"--line", "1,2"}, {"VERUZUDIVE_HOME=" + folder.dir.path()}, scratch);
  EXPECT_EQ(out.status, 2) << out.err;
  EXPECT_NE(out.err.find("veruzudive: location 2 is not in the location list of "), std::string::npos)
      << out.err;
}

TEST(Program, OneRunPerProgramFolderAndTheLockDiesWithItsProcess) {
  SlowLogger l;
  ASSERT_TRUE(l.sim.running()) << l.sim.error();
  const ProgramRun first = startProgram({"A"}, l.env(), l.scratch, "first");
  ASSERT_TRUE(l.busy());

  // A second run in the same folder is refused with status 4, and the message names the first
  // run's pid.
  const ProgramOutcome second = runProgram({"A"}, l.env(), l.scratch);
  EXPECT_EQ(second.status, 4) << second.err;
  EXPECT_NE(second.err.find("veruzudive: Another run is busy in " + l.folder.dir.path() + " (process " +
                            std::to_string(first.pid) + "); this run is not started."),
            std::string::npos)
      << second.err;

  // SIGKILL gives the first run no chance to clean up; the third run ending with 0 shows the lock
  // goes with the process.
  kill(first.pid, SIGKILL);
  EXPECT_EQ(waitProgram(first).status, 128 + SIGKILL);
  const ProgramOutcome third = runProgram({"A"}, l.env(), l.scratch);
  EXPECT_EQ(third.status, 0) << third.err << l.folder.dir.read("veruzudive.log");
}

TEST(Program, ALocationListCutOffInItsLastLocationIsAFailureThatIsLoggedAndKept) {
  ProgramFolder folder;
  LocationSpec a{"Gone", "G1"};
  a.port = "1";
  a.subfolder = "gone";
  LocationSpec b{"Cut", "C2"};
  b.autoStart = "Yes";
  folder.write({a, b});
  std::string list = folder.dir.read("DODuveda.ini");
  // Truncates the list just before Cut's "verbinding=" key, searched for from "naam=Cut" onward.
  list.resize(list.find("verbinding=", list.find("naam=Cut")));  // cut after its autostart line
  folder.dir.write("DODuveda.ini", list);
  TempDir scratch;
  const ProgramOutcome out = runProgram({"A"}, {"VERUZUDIVE_HOME=" + folder.dir.path()}, scratch);
  // A list cut off in its last location makes the run fail with status 3.
  EXPECT_EQ(out.status, 3) << out.err;
  EXPECT_NE(out.err.find("veruzudive: DODuveda.ini: DODuveda.ini line "), std::string::npos) << out.err;
  EXPECT_NE(folder.dir.read("veruzudive.log").find("MainLogger.ReadPhoneINI  DODuveda.ini line "),
            std::string::npos);
  // The failure must leave the list file as it was, not rewrite it.
  EXPECT_EQ(folder.dir.read("DODuveda.ini"), list) << "not rewritten";
  // Gone has no autostart and a port nothing listens on, and no folder for it appears.
  EXPECT_FALSE(fs::exists(folder.data() + "gone"));
}

// Asked for its usage or version, or started for a window where none can be shown, the
// program answers at once and leaves its folder alone.
TEST(Program, AnswersTheCommandLineWithoutStartingOrTouchingAFile) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* out;  // expected in standard output, or "" for none
    const char* err;  // expected in standard error, or "" for none
  };
  // Built from the version numbers given at compile time, ending with a newline.
  const std::string version = "veruzudive " + std::to_string(VZ_VERSION_MAJOR) + "." +
                              std::to_string(VZ_VERSION_MINOR) + "." + std::to_string(VZ_VERSION_PATCH) +
                              "\n";
  // The status for each case: 0 for usage and version, 2 for an unknown option or a bad home, 1
  // when a window is wanted but there is no display.
  const std::vector<Case> cases = {
      {{"--help"}, 0, "VERUZUDIVE_HOME", ""},
      {{"-h"}, 0, "Usage: veruzudive", ""},
      {{"A", "--version"}, 0, version.c_str(), ""},
      {{"--bogus"}, 2, "", "unknown option --bogus"},
      {{}, 1, "", "no display"},
      {{"/S"}, 1, "", "no display"},
      // --home wins over VERUZUDIVE_HOME.
      {{"--home", "/nonexistent/vz", "--status"}, 2, "", "no VERuzudive.ini in /nonexistent/vz\n"},
  };
  for (const Case& c : cases) {
    const std::string label = c.args.empty() ? "(none)" : c.args.front();
    TempDir home;
    TempDir scratch;
    // Each case gets a fresh, empty home, so is_empty can show afterwards that nothing was written
    // there.
    const ProgramOutcome out = runProgram(c.args, {"VERUZUDIVE_HOME=" + home.path()}, scratch);
    EXPECT_EQ(out.status, c.status) << label << ": " << out.err;
    // An empty expectation string ("") selects the branch that requires no output at all.
    if (*c.out)
      EXPECT_NE(out.out.find(c.out), std::string::npos) << label << ": " << out.out;
    else
      EXPECT_EQ(out.out, "") << label;
    if (*c.err)
      EXPECT_NE(out.err.find(c.err), std::string::npos) << label << ": " << out.err;
    else
      EXPECT_EQ(out.err, "") << label;
    EXPECT_TRUE(fs::is_empty(home.path())) << label;
  }
  // The headless program has no window: on a display it says which program has one.
  TempDir home;
  TempDir scratch;
  // The headless program is looked for in the same folder as VZ_PROGRAM.
  const std::string headless = (fs::path(VZ_PROGRAM).parent_path() / "veruzudive-headless").string();
  // DISPLAY=:0 claims a display, so the headless program refuses and names the program that has a
  // window.
  const ProgramOutcome noWindow = waitProgram(
      startProgram({}, {"DISPLAY=:0", "VERUZUDIVE_HOME=" + home.path()}, scratch, "headless", headless));
  EXPECT_EQ(noWindow.status, 1) << noWindow.err;
  EXPECT_NE(noWindow.err.find("the window is the program veruzudive"), std::string::npos) << noWindow.err;
  EXPECT_TRUE(fs::is_empty(home.path()));
}

}  // namespace
}  // namespace vz::test
