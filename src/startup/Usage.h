#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace vz {

// What the program does with its command line before any window, file or Qt object exists.
enum class StartChoice {
  Run,            // start as always
  RunOffscreen,   // an unattended run without a display: start without a window system
  Help,           // print the usage, end
  Version,        // print the version, end
  BadOption,      // an option the program does not know: usage on standard error, end
  MissingFolder,  // an option that names a folder was given none: usage on standard error, end
  NoDisplay,      // a window is wanted and none can be shown: say so, end
  Status,         // print the collection status, end
  Check,          // print a monitoring check's line, end
};

struct StartDecision {
  StartChoice choice = StartChoice::Run;
  std::string option;              // the unknown option, for BadOption
  bool json = false;               // the status as JSON
  std::optional<int> warningDays;  // the check's thresholds, when given
  std::optional<int> criticalDays;
  std::string problem;                  // a threshold the check cannot use
  std::string home;                     // the program folder given with --home; empty: not given
  std::vector<std::string> legacyArgs;  // the arguments without the options, for the old reading
};

// The environment variables that decide whether a window can be shown.
struct DisplayEnvironment {
  std::string display;
  std::string waylandDisplay;
  std::string qpaPlatform;
};

DisplayEnvironment displayEnvironmentNow();

StartDecision decideStart(const std::vector<std::string>& args, const DisplayEnvironment& env);

// Prints what the decision calls for and gives the exit status; only for the choices that end
// the program before it starts.
// Makes the folder given with --home the program folder of this process and of the programs it
// starts, as VERUZUDIVE_HOME does.
void useHomeOption(const StartDecision& decision);

int answerWithoutStarting(const StartDecision& decision, std::ostream& out, std::ostream& err);

std::string usageText();

}  // namespace vz
