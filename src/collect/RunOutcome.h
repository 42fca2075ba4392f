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
  kExitDeliveryFailed = 6,   // every location collected, but a report mail or an upload failed
};

// A location that failed, was stopped part-way or was not called: kept as "name: reason"
// for the exit status and the summary after the run.
void noteFailedLocation(App& app, const std::string& name, const std::string& reason);

// An unattended run's failures on standard error, one line each, in list order.
void tellFailedLocations(App& app);

// The exit status of an automatic run that has come to its end.
int runExitStatus(const App& app);

// SIGTERM, SIGINT or SIGHUP: while a run is busy it acts as the Stop button and the
// program ends after the run; otherwise the program ends now.
void StopBySignal(App& app, const std::string& name);

}  // namespace vz
