#pragma once

#include <string>

namespace vz {

struct App;

// How the program ends, for a scheduler (documented in the README and the user guide).
enum ExitStatus : int {
  kExitOk = 0,               // every called location served without error
  kExitStartFailed = 1,      // settings, location list or data folders unusable
  kExitUsage = 2,            // the command line was not understood
  kExitLocationsFailed = 3,  // one or more locations failed or were stopped part-way
  kExitRunBusy = 4,          // another run was busy on the same program folder
  kExitSignal = 5,           // a signal stopped the run, after the locations' closing
};

// Takes the program folder's run lock. False when another run holds it: the operator
// (or standard error and the error log, unattended) is told, and nothing runs.
bool takeRunLock(App& app);

// A location that failed or was stopped part-way: kept for the exit status and, in an
// automatic run, told on standard error as "name: reason".
void noteFailedLocation(App& app, const std::string& name, const std::string& reason);

// The exit status of an automatic run that has come to its end.
int runExitStatus(const App& app);

// SIGTERM, SIGINT or SIGHUP: while a run is busy it acts as the Stop button and the
// program ends after the run; otherwise the program ends now.
void StopBySignal(App& app, const std::string& name);

}  // namespace vz
