/*
 * Starts the program under test as a child, with an environment like a scheduler's and files for
 * its output. It then waits for the child within a time and memory limit. It also inspects /proc
 * to find line processes, and probes a folder's run lock. startProgram and waitProgram are
 * separate so a test can act while the program runs; runProgram joins them.
 */
#include "support/ProgramProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/RunLock.h"

extern char** environ;

namespace vz::test {

namespace {

// Copies the current environment minus display variables and every VERUZUDIVE_ variable, so only
// `extraEnv`, appended last, can set those.
std::vector<std::string> programEnvironment(const std::vector<std::string>& extraEnv) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string v = *e;
    if (v.rfind("DISPLAY=", 0) == 0 || v.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
        v.rfind("QT_QPA_PLATFORM=", 0) == 0 || v.rfind("VERUZUDIVE_", 0) == 0)
      continue;
    env.push_back(v);
  }
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  return env;
}

// The pointers point into the strings of `texts` and end in a null; they stay valid only while
// `texts` lives unchanged, which is why startProgram keeps both vectors until the spawn returns.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (auto& t : texts) pointers.push_back(t.data());
  pointers.push_back(nullptr);
  return pointers;
}

long residentKb(pid_t pid) {
  const std::string status = readBytes("/proc/" + std::to_string(pid) + "/status");
  const size_t at = status.find("VmRSS:");
  // stol skips the spaces after "VmRSS:" and stops at " kB"; a missing field gives 0, which never
  // exceeds the limit.
  return at == std::string::npos ? 0 : std::stol(status.substr(at + 6));
}

}  // namespace

ProgramRun startProgram(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                        const TempDir& scratch, const std::string& name, const std::string& program) {
  std::vector<std::string> env = programEnvironment(extraEnv);
  std::vector<std::string> argvTexts = {program};
  argvTexts.insert(argvTexts.end(), args.begin(), args.end());
  std::vector<char*> envp = pointersTo(env);
  std::vector<char*> argv = pointersTo(argvTexts);

  ProgramRun run;
  run.outPath = scratch.file(name + ".out");
  run.errPath = scratch.file(name + ".err");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard output and error go to truncated files readable only by the owner, opened in the
  // child by posix_spawn.
  posix_spawn_file_actions_addopen(&actions, 1, run.outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, run.errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // A pid of -1 makes waitProgram return the default outcome without waiting.
  if (posix_spawn(&run.pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) run.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return run;
}

ProgramOutcome waitProgram(const ProgramRun& run, long rssLimitKb) {
  ProgramOutcome out;
  if (run.pid <= 0) return out;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  int status = 0;
  rusage usage{};
  bool stopped = false;
  // wait4 with WNOHANG returns 0 while the child runs, so this polls every 50 ms; once it returns
  // the pid, or -1, the loop ends.
  while (wait4(run.pid, &status, WNOHANG, &usage) == 0) {
    // Either limit sends SIGKILL and then reaps the child with a blocking wait, so no zombie
    // remains; status then stays -1.
    if (std::chrono::steady_clock::now() > deadline || residentKb(run.pid) > rssLimitKb) {
      kill(run.pid, SIGKILL);
      wait4(run.pid, &status, 0, &usage);
      stopped = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // For example, exit(3) gives 3 and death by signal 11 gives 139.
  if (!stopped) out.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // On Linux ru_maxrss is in kilobytes, matching the field's unit.
  out.peakRssKb = usage.ru_maxrss;
  out.out = readBytes(run.outPath);
  out.err = readBytes(run.errPath);
  return out;
}

ProgramOutcome runProgram(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                          const TempDir& scratch) {
  return waitProgram(startProgram(args, extraEnv, scratch));
}

std::vector<std::string> lineProcessesOf(const std::string& home) {
  std::vector<std::string> found;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string pid = e.path().filename().string();
    // Only the numeric entries of /proc are processes.
    if (!std::all_of(pid.begin(), pid.end(), ::isdigit)) continue;
    const std::string cmd = readBytes((e.path() / "cmdline").string());
    const std::string env = readBytes((e.path() / "environ").string());
    // Both checks are substring searches in the raw, NUL-separated contents of cmdline and
    // environ.
    if (cmd.find("--line") != std::string::npos && env.find("VERUZUDIVE_HOME=" + home) != std::string::npos)
      found.push_back(pid);
  }
  return found;
}

bool runLockFree(const std::string& home) {
  RunLock probe;
  std::string holder;
  std::error_code ec;
  // Any result other than Taken, including one with an error in `ec`, counts as the folder being
  // held.
  return probe.take(home, holder, ec) == RunLock::Result::Taken;
}

}  // namespace vz::test
