/*
 * Runs a child process that serves a list of locations through CollectionRun, acting as that
 * walk's RunWindow and turning each window event into one encoded line passed to the Send
 * callback. run refuses to start unless the parent holds the run lock, then resets the session log
 * and run flags before the walk. showLocation records where a location's session-log entries begin
 * so locationServed sends only that block. Stops arrive as input lines or when the parent's pipe
 * closes; lineArguments and readLineCall build and parse the command line that starts the process.
 */
#include "collect/LineChild.h"

#include <exception>
#include <utility>

#include "base/App.h"
#include "base/ErrorLog.h"
#include "base/Language.h"
#include "collect/CollectionRun.h"
#include "collect/LineReport.h"
#include "logs/SessionLog.h"
#include "platform/Host.h"
#include "platform/LineProcess.h"
#include "session/StopRun.h"

namespace vz {

namespace {

// Exit status when the parent does not hold the run lock; otherwise run returns 0.
constexpr int kExitLineRefused = 4;

// The session log's report section starts at the previous location's last entry; a
// line's first location gets that entry as it is after every served location.
const char* const kClosingEntry = "0   ";

}  // namespace

LineChild::LineChild(App& app, std::vector<int> locations, bool afterOthers, Send send)
    : m_app(app), m_locations(std::move(locations)), m_afterOthers(afterOthers), m_send(std::move(send)) {}

int LineChild::run() {
  App& app = m_app;
  if (!runLockHeldByParent(app.programFolder)) {
    const std::string text =
        "A line runs only for the run that holds " + app.programFolder + "; not started.";
    app.host.errorOutput(text);
    WriteErrorLogOnly(app, "LineChild.run  " + text);
    return kExitLineRefused;
  }
  app.historyChecked = true;
  app.settings.analyse = OnOff::On;
  app.run.stopText.clear();
  app.reportStartEntry = 1;
  clearSessionLog(app);
  // Only a line that follows other locations seeds this entry, so its first location's block
  // starts as later ones do.
  if (m_afterOthers) addSessionLogEntry(app, kClosingEntry);
  app.run.busy = true;
  CollectionRun walk(app, m_locations, *this);
  // The result is not used: the exit status is 0 whether or not the program ended during the walk.
  walk.serve();
  app.run.busy = false;
  return 0;
}

void LineChild::showLocation(int nr) {
  m_current = nr;
  // Entries from this index to the end belong to this location.
  m_firstEntry = m_app.sessionLogEntries.size();
  LineMessage m;
  m.kind = "start";
  m.location = reportOf(m_app.run, nr);
  m_send(encodeLine(m));
}

void LineChild::locationServed(int nr) {
  LineMessage m;
  m.kind = "done";
  m.location = reportOf(m_app.run, nr);
  const auto& entries = m_app.sessionLogEntries;
  // When the log holds no entries past the recorded start, the message carries an empty session
  // log.
  if (m_firstEntry < entries.size())
    m.sessionLog.assign(entries.begin() + static_cast<std::ptrdiff_t>(m_firstEntry), entries.end());
  m_send(encodeLine(m));
  // Zero means no location is in progress, so reportProgress stays silent between locations.
  m_current = 0;
  m_lastProgress.clear();
}

void LineChild::reportProgress() {
  if (m_current == 0) return;
  LineMessage m;
  m.kind = "progress";
  m.location = reportOf(m_app.run, m_current);
  std::string line = encodeLine(m);
  // Compared as encoded text, so repeated showRun calls with unchanged state send nothing.
  if (line == m_lastProgress) return;
  m_send(line);
  m_lastProgress = std::move(line);
}

void LineChild::noteFailed(int nr, const std::string& name, const std::string& reason) {
  // A location the stop left out: the run shows it as not called, not as it was before.
  if (const LocationTally* t = m_app.run.findTally(nr); t && t->mark == LocationMark::NotCalled) {
    LineMessage shown;
    shown.kind = "progress";
    shown.location = reportOf(m_app.run, nr);
    m_send(encodeLine(shown));
  }
  LineMessage m;
  m.kind = "failed";
  m.location.nr = nr;
  m.name = name;
  m.text = reason;
  m_send(encodeLine(m));
}

void LineChild::takeInput(const std::string& line) {
  LineMessage m;
  std::string error;
  // An undecodable line or any kind other than stop is logged and ignored; the decoder's error is
  // logged in place of the raw line when it has one.
  if (!decodeLine(line, m, error) || m.kind != "stop") {
    WriteErrorLogOnly(m_app, failureText(m_app, "LineChild.takeInput", error.empty() ? line : error));
    return;
  }
  stop(m.text);
}

void LineChild::runGone() {
  stop(nlOrEn(m_app.settings.language, "Gestopt: de hoofdsessie is weg!", "Stopped: the main run has gone!"));
}

void LineChild::stop(const std::string& text) {
  // Only while the walk is busy, so a second stop or one after the walk does nothing.
  if (m_app.run.busy) StopRun(m_app, text);
}

std::vector<std::string> lineArguments(const std::string& exe, const std::vector<int>& locations,
                                       bool afterOthers, const std::string& commandLine,
                                       const std::string& options) {
  std::string list;
  // Comma-joined numbers: locations {3, 7} give "3,7".
  for (const int nr : locations) list += (list.empty() ? "" : ",") + std::to_string(nr);
  std::vector<std::string> args{exe, "--line", list};
  if (afterOthers) args.push_back("--after-others");
  args.push_back("--args");
  args.push_back(commandLine);
  if (!options.empty()) {
    args.push_back("--options");
    args.push_back(options);
  }
  return args;
}

LineCall readLineCall(const std::vector<std::string>& args) {
  LineCall call;
  // args[0] must be "--line" with the list after it; otherwise isLine stays false.
  if (args.size() < 2 || args[0] != "--line") return call;
  try {
    std::string list = args[1];
    size_t at = 0;
    // After a trailing comma `at` equals the size, so "3," yields an empty last field, which stoi
    // rejects.
    while (at <= list.size()) {
      const size_t comma = list.find(',', at);
      const std::string field = list.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
      size_t used = 0;
      const int nr = std::stoi(field, &used);
      // A field such as "3x" or a number outside 1..kLocationSlots stops parsing with isLine
      // false, though numbers read before it stay in call.locations.
      if (used != field.size() || nr < 1 || nr > kLocationSlots) return call;
      call.locations.push_back(nr);
      if (comma == std::string::npos) break;
      at = comma + 1;
    }
  } catch (const std::exception&) {
    return call;
  }
  for (size_t k = 2; k < args.size(); ++k) {
    if (args[k] == "--after-others") call.afterOthers = true;
    // ++k consumes the value, so a value spelled like a flag is not read as one.
    if (args[k] == "--args" && k + 1 < args.size()) call.commandLine = args[++k];
    if (args[k] == "--options" && k + 1 < args.size()) call.options = args[++k];
  }
  // Every parse failure above returned early, so only a fully read list sets isLine.
  call.isLine = !call.locations.empty();
  return call;
}

}  // namespace vz
