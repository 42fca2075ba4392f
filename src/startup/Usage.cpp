/*
 * Decides from the arguments and the display environment whether the program starts its window,
 * starts offscreen, or only answers: help, version, a usage error, --status or --check.
 * decideStart reads the "--" options, passes every other field on as legacy arguments and checks
 * which options may go together. useHomeOption exports --home as VERUZUDIVE_HOME, and
 * answerWithoutStarting prints or runs the answer and returns the exit code, or 0 for the two run
 * choices.
 */
#include "startup/Usage.h"

#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "base/App.h"
#include "startup/CommandLine.h"
#include "startup/StatusCommand.h"

namespace vz {

namespace {

// An unset variable gives empty text.
std::string envText(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.rfind(prefix, 0) == 0;
}

// Only one to five decimal digits are accepted, so no sign, blank or overflow reaches stoi: "14"
// gives 14, while "-3" and "1e2" give nothing.
std::optional<int> daysValue(const std::string& text) {
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  return std::stoi(text);
}

// A platform that shows windows on a screen without DISPLAY or WAYLAND_DISPLAY; the platform
// may be a list of fallbacks ("eglfs;offscreen"), each with options after a colon. The X11
// platform needs DISPLAY, so named without it there is no screen.
bool namesAScreen(const std::string& platforms) {
  static const char* const kScreens[] = {"eglfs",       "linuxfb",  "vnc",         "wayland",
                                         "wayland-egl", "directfb", "vkkhrdisplay"};
  // Going up to and including the size means an empty string, or one ending in ';', still looks at
  // an empty last entry. For example "xcb;eglfs:size=800x600" gives the entries xcb and eglfs, and
  // eglfs matches.
  size_t start = 0;
  while (start <= platforms.size()) {
    size_t end = platforms.find(';', start);
    if (end == std::string::npos) end = platforms.size();
    const std::string entry = platforms.substr(start, end - start);
    // Options after the colon are cut off; names are compared case-sensitively.
    const std::string name = entry.substr(0, entry.find(':'));
    for (const char* screen : kScreens)
      if (name == screen) return true;
    start = end + 1;
  }
  return false;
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
  StartDecision checking;  // also gathers the program folder and the old fields
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string& arg = args[k];
    if (arg == "--home" || startsWith(arg, "--home=")) {
      // "--home DIR" takes the next argument and "--home=DIR" the text after the equals sign; a
      // missing or empty folder is a usage error at once.
      checking.home = arg == "--home" ? (k + 1 < args.size() ? args[++k] : "") : arg.substr(7);
      if (checking.home.empty()) return {StartChoice::MissingFolder, "--home"};
      continue;
    }
    // Help and version return as soon as they are seen, so later arguments are not checked. -h is
    // tested before the "--" test, so it never becomes a legacy field.
    if (arg == "--help" || arg == "-h") return {StartChoice::Help, {}};
    if (!startsWith(arg, "--")) {
      checking.legacyArgs.push_back(arg);
      continue;
    }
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
      // The next argument is always consumed, even when it is not a number, so it is not read as
      // an option. The error is kept and reported only for --check.
      const std::string value = k + 1 < args.size() ? args[++k] : std::string();
      const std::optional<int> days = daysValue(value);
      if (!days) checking.problem = arg + " wants a number of days, not \"" + value + "\"";
      (arg == "--warning" ? checking.warningDays : checking.criticalDays) = days;
      continue;
    }
    // Any other field that starts with "--" is a usage error.
    return {StartChoice::BadOption, arg};
  }
  // --json needs --status, thresholds need --check, and --check and --status cannot go together.
  if (json && !status) return {StartChoice::BadOption, "--json"};
  const bool thresholds = checking.warningDays || checking.criticalDays || !checking.problem.empty();
  if (thresholds && !check)
    return {StartChoice::BadOption, checking.warningDays ? "--warning" : "--critical"};
  if (check && status) return {StartChoice::BadOption, "--check"};
  StartDecision decision = checking;
  decision.json = json;
  // The status and the check ask for no display, no lock and no run: they never start the
  // program.
  if (check) {
    decision.choice = StartChoice::Check;
  } else if (status) {
    decision.choice = StartChoice::Status;
  } else if (!env.display.empty() || !env.waylandDisplay.empty()) {
    // A display decides for the window run over the automatic and platform tests below.
    decision.choice = StartChoice::Run;
  } else if (ParseCommandLine(ArgumentText(decision.legacyArgs)).autoMode) {
    // An unattended run needs no screen, whatever platform the environment names for one
    // that is not there.
    decision.choice = namesAScreen(env.qpaPlatform) ? StartChoice::Run : StartChoice::RunOffscreen;
  } else {
    // Neither a display nor A: NoDisplay, unless some platform is named, in which case the run is
    // attempted with it.
    decision.choice = env.qpaPlatform.empty() ? StartChoice::NoDisplay : StartChoice::Run;
  }
  return decision;
}

// The folder is made absolute so later lookups do not depend on the working directory; if that
// fails the text is exported as given. An existing VERUZUDIVE_HOME is overwritten.
void useHomeOption(const StartDecision& decision) {
  if (decision.home.empty()) return;
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::absolute(decision.home, ec);
  setenv("VERUZUDIVE_HOME", (ec ? decision.home : folder.string()).c_str(), 1);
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
      // Usage errors go to err with the usage text and exit 2, as the exit status list says.
      err << "veruzudive: unknown option " << decision.option << "\n\n" << usageText();
      return 2;
    case StartChoice::MissingFolder:
      err << "veruzudive: " << decision.option << " needs a folder\n\n" << usageText();
      return 2;
    case StartChoice::NoDisplay:
      err << "veruzudive: no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is "
             "set).\nStart it in a desktop session, or give A for an unattended run without a "
             "window.\n";
      // Exit 1 is "the program could not start".
      return 1;
    case StartChoice::Status:
      return runStatusCommand(decision.json, out, err);
    case StartChoice::Check:
      if (!decision.problem.empty()) {
        // A bad threshold number makes the check UNKNOWN without reading the folder at all.
        out << "VERUZUDIVE UNKNOWN - " << decision.problem << "\n";
        return 3;
      }
      return runCheckCommand(decision.warningDays, decision.criticalDays, out);
    case StartChoice::Run:
    case StartChoice::RunOffscreen:
      // The two run choices print nothing and give 0.
      break;
  }
  return 0;
}

// Lists the options decideStart accepts and the exit codes of answerWithoutStarting and the status
// commands, so a change to either needs the same change here.
std::string usageText() {
  return R"(Usage: veruzudive [--home DIR] [A] [S] [/D:mask]
       veruzudive [--home DIR] --status [--json]
       veruzudive [--home DIR] --check [--warning DAYS] [--critical DAYS]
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
  --home DIR   the program folder, as VERUZUDIVE_HOME gives it (for example
               /var/lib/veruzudive, the folder of the packaged service)
  -h, --help   this text
  --version    the program's version

Environment:
  VERUZUDIVE_HOME     the program folder
  VERUZUDIVE_COM<n>   the device of serial port n (else /dev/ttyS<n-1>)

The program folder is the folder given with --home, else the one named by
VERUZUDIVE_HOME; else the folder of the executable when it holds a VERuzudive.ini;
else $XDG_DATA_HOME/veruzudive (by default ~/.local/share/veruzudive). It holds VERuzudive.ini (settings), DODuveda.ini (locations) and
veruzudive.log (error log) and history.sqlite (collection history).

Exit status:
  0  every location served (or the window closed)
  1  the program could not start
  2  command-line usage error
  3  one or more locations failed
  4  another run is busy
  5  a signal stopped the run
  6  every location collected, but a report mail or an upload failed
With --status: 0 no location is stale, 1 one or more are stale (more days without
new data than the STALEDAYS setting), 2 the status cannot be read.
With --check: 0 OK, 1 WARNING, 2 CRITICAL, 3 UNKNOWN (no settings, history unreadable).
)";
}

}  // namespace vz
