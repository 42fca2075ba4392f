#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "support/TempDir.h"

namespace vz::test {

struct ProgramOutcome {
  int status = -1;      // exit status, 128 + n when killed by signal n; -1 when the safety net stopped it
  long peakRssKb = -1;  // the most resident memory the process had
  std::string out;      // standard output
  std::string err;      // standard error
};

// The program started as a process, as a scheduler starts it: no display, the caller's
// environment without display and VERUZUDIVE_ variables, plus `extraEnv`. Its output
// goes to `<name>.out` and `<name>.err` in `scratch`.
struct ProgramRun {
  pid_t pid = -1;
  std::string outPath;
  std::string errPath;
};

// `program` is the executable to start, the built window program unless told.
ProgramRun startProgram(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                        const TempDir& scratch, const std::string& name = "program",
                        const std::string& program = VZ_PROGRAM);

// Waits for the end. A safety net, not a timing: a program still running after two
// minutes, or holding more than `rssLimitKb` resident, is killed.
ProgramOutcome waitProgram(const ProgramRun& run, long rssLimitKb = 4L * 1024 * 1024);

// The line processes serving runs of the program folder `home`: their PIDs, found by the
// line option on their command line and VERUZUDIVE_HOME in their environment.
std::vector<std::string> lineProcessesOf(const std::string& home);

// No run holds the program folder `home`: its run lock can be taken (and is let go at once).
bool runLockFree(const std::string& home);

ProgramOutcome runProgram(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                          const TempDir& scratch);

}  // namespace vz::test
