#include "startup/Usage.h"

#include <cstdlib>
#include <ostream>

#include "base/App.h"
#include "startup/CommandLine.h"
#include "startup/StatusCommand.h"

namespace vz {

namespace {

std::string envText(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.rfind(prefix, 0) == 0;
}

std::optional<int> daysValue(const std::string& text) {
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  return std::stoi(text);
}

}  // namespace

DisplayEnvironment displayEnvironmentNow() {
  return {envText("DISPLAY"), envText("WAYLAND_DISPLAY"), envText("QT_QPA_PLATFORM")};
}

StartDecision decideStart(const std::vector<std::string>& args, const DisplayEnvironment& env) {
  // Only fields that begin with "--" are options; every other field keeps its old meaning,
  // so "-a" and "/x" still go to the old reading of the command line.
  bool status = false;
  bool json = false;
  bool check = false;
  StartDecision checking;
  checking.choice = StartChoice::Check;
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string& arg = args[k];
    if (arg == "--help" || arg == "-h") return {StartChoice::Help, {}};
    if (arg == "--version") return {StartChoice::Version, {}};
    if (arg == "--status") {
      status = true;
      continue;
    }
    if (arg == "--json") {
      json = true;
      continue;
    }
    if (arg == "--check") {
      check = true;
      continue;
    }
    if (arg == "--warning" || arg == "--critical") {
      const std::string value = k + 1 < args.size() ? args[++k] : std::string();
      const std::optional<int> days = daysValue(value);
      if (!days) checking.problem = arg + " wants a number of days, not \"" + value + "\"";
      (arg == "--warning" ? checking.warningDays : checking.criticalDays) = days;
      continue;
    }
    if (startsWith(arg, "--")) return {StartChoice::BadOption, arg};
  }
  if (json && !status) return {StartChoice::BadOption, "--json"};
  const bool thresholds = checking.warningDays || checking.criticalDays || !checking.problem.empty();
  if (thresholds && !check)
    return {StartChoice::BadOption, checking.warningDays ? "--warning" : "--critical"};
  if (check && status) return {StartChoice::BadOption, "--check"};
  if (check) return checking;
  // The status asks for no display, no lock and no run: it never starts the program.
  if (status) return {StartChoice::Status, {}, json};
  if (!env.display.empty() || !env.waylandDisplay.empty() || !env.qpaPlatform.empty())
    return {StartChoice::Run, {}};
  if (ParseCommandLine(ArgumentText(args)).autoMode) return {StartChoice::RunOffscreen, {}};
  return {StartChoice::NoDisplay, {}};
}

int answerWithoutStarting(const StartDecision& decision, std::ostream& out, std::ostream& err) {
  switch (decision.choice) {
    case StartChoice::Help:
      out << usageText();
      return 0;
    case StartChoice::Version:
      out << "veruzudive " << Version{}.text() << "\n";
      return 0;
    case StartChoice::BadOption:
      err << "veruzudive: unknown option " << decision.option << "\n\n" << usageText();
      return 2;
    case StartChoice::NoDisplay:
      err << "veruzudive: no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is "
             "set).\nStart it in a desktop session, or give A for an unattended run without a "
             "window.\n";
      return 1;
    case StartChoice::Status:
      return runStatusCommand(decision.json, out, err);
    case StartChoice::Check:
      if (!decision.problem.empty()) {
        out << "VERUZUDIVE UNKNOWN - " << decision.problem << "\n";
        return 3;
      }
      return runCheckCommand(decision.warningDays, decision.criticalDays, out);
    case StartChoice::Run:
    case StartChoice::RunOffscreen:
      break;
  }
  return 0;
}

std::string usageText() {
  return R"(Usage: veruzudive [A] [S] [/D:mask]
       veruzudive --status [--json]
       veruzudive --check [--warning DAYS] [--critical DAYS]
       veruzudive --help | --version

Collects counting data from remote data loggers, in its window or unattended (A).

Parameters (only the second character of each counts: A, /A and -a are the same):
  A            automatic run: calls the locations marked for the scheduler, then
               ends; needs no display
  S            service run: shows the text to and from the logger and also
               fetches the logger's own event files
  /D:mask      directory mask for the file list, e.g. /D:\VRQ_Data\D04*.bak
  --status     prints every location's collection status from the history
               (last contact, last data day, last result and why) and ends;
               needs no display and may run while a run is busy
  --json       with --status: the same as JSON
  --check      one line for a monitoring system (Nagios, Icinga, ...): OK, WARNING
               or CRITICAL when a location had no new data for more than DAYS days
               (--warning, --critical; both default to the STALEDAYS setting)
  -h, --help   this text
  --version    the program's version

Environment:
  VERUZUDIVE_HOME     the program folder
  VERUZUDIVE_COM<n>   the device of serial port n (else /dev/ttyS<n-1>)

The program folder is the folder named by VERUZUDIVE_HOME; else the folder of the
executable when it holds a VERuzudive.ini; else $XDG_DATA_HOME/veruzudive (by default
~/.local/share/veruzudive). It holds VERuzudive.ini (settings), DODuveda.ini (locations) and
veruzudive.log (error log) and history.sqlite (collection history).

Exit status:
  0  every location served (or the window closed)
  1  the program could not start
  2  command-line usage error
  3  one or more locations failed
  4  another run is busy
  5  a signal stopped the run
With --status: 0 no location is stale, 1 one or more are stale (more days without
new data than the STALEDAYS setting), 2 the status cannot be read.
With --check: 0 OK, 1 WARNING, 2 CRITICAL, 3 UNKNOWN (no settings, history unreadable).
)";
}

}  // namespace vz
