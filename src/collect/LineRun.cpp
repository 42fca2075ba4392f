#include "collect/LineRun.h"

#include <algorithm>
#include <set>
#include <utility>

#include "base/App.h"
#include "base/ErrorLog.h"
#include "collect/LineChild.h"
#include "collect/LineGroups.h"
#include "collect/LineReport.h"
#include "config/NumberSetting.h"
#include "history/SessionRecording.h"
#include "logs/SessionLog.h"
#include "platform/Host.h"
#include "platform/LineProcess.h"
#include "platform/OwnProgram.h"

namespace vz {

namespace {

// Reports arrive as they happen; the wait only bounds how late a stop is passed on.
constexpr double kWaitSeconds = 0.5;

}  // namespace

struct LineRun::Line {
  std::vector<int> locations;
  LineProcess process;
  std::string pending;    // bytes after the last whole report line
  std::set<int> settled;  // locations done, or noted as failed
  bool started = false;
  bool ended = false;
};

LineRun::LineRun(App& app, std::vector<int> locations, LineWindow& window)
    : m_app(app), m_locations(std::move(locations)), m_window(window) {
  for (auto& nrs : groupLines(app, m_locations)) {
    m_lines.push_back(std::make_unique<Line>());
    m_lines.back()->locations = std::move(nrs);
  }
}

LineRun::~LineRun() {
  endAll();
}

bool LineRun::serve() {
  App& app = m_app;
  // Made, checked and seeded here once, so the lines never race to create or judge it.
  openHistory(app);
  // A box the operator opens meanwhile has an event loop of its own; the lines are served
  // from there too, so none of them waits for the answer.
  struct WorkHeld {
    Host& host;
    ~WorkHeld() { host.setBackgroundWork({}); }
  } held{app.host};
  app.host.setBackgroundWork({[this] { return liveFds(); }, [this] { stepAside(); }});
  for (;;) {
    if (app.host.ending()) {
      endAll();
      tellFailures();
      app.run.busy = false;
      return false;
    }
    if (!app.run.busy) tellStop();
    startLines();
    const std::vector<int> fds = liveFds();
    if (fds.empty() && m_next >= m_lines.size()) break;
    m_steppedAside = false;
    // A line due to start only lets the window handle what is pending first.
    const double seconds = app.run.busy && lineDue() ? 0.0 : kWaitSeconds;
    app.host.waitReadable(fds, seconds, [&app, this] {
      return (!app.run.busy && !m_stopSent) || app.host.ending() || m_steppedAside;
    });
    readLines();
  }
  writeSessionLog();
  tellFailures();
  return true;
}

std::vector<int> LineRun::liveFds() const {
  std::vector<int> fds;
  for (const auto& line : m_lines)
    if (line->started && !line->ended) fds.push_back(line->process.reportFd());
  return fds;
}

void LineRun::readLines() {
  for (const auto& line : m_lines)
    if (line->started && !line->ended) readLine(*line);
}

// Runs inside a box's own event loop: reports are taken, ended lines are reaped and the
// next lines start, as the walk would do.
void LineRun::stepAside() {
  if (m_stepping) return;
  m_stepping = true;
  readLines();
  startLines();
  m_steppedAside = true;
  m_stepping = false;
}

// One line per call: the window handles its events between two starts.
void LineRun::startLines() {
  // Once stopped, no line still waiting for its turn is called.
  if (!m_app.run.busy) {
    while (m_next < m_lines.size()) notCalled(*m_lines[m_next++]);
    return;
  }
  if (lineDue()) startLine(*m_lines[m_next++]);
}

bool LineRun::lineDue() const {
  if (m_next >= m_lines.size()) return false;
  const size_t limit = static_cast<size_t>(std::max<int>(1, m_app.settings.linesAtOnce));
  size_t running = 0;
  for (const auto& line : m_lines) running += line->started && !line->ended ? 1 : 0;
  return running < limit;
}

void LineRun::startLine(Line& line) {
  const bool afterOthers = line.locations.front() != m_locations.front();
  const std::string exe = m_app.lineProgram.empty() ? ownExecutable() : m_app.lineProgram;
  std::string error;
  line.started = true;
  if (exe.empty() || !line.process.start(lineArguments(exe, line.locations, afterOthers, m_app.commandLine,
                                                       encodeRunOptions(m_app.run.options, m_app.maskTyped)),
                                         error)) {
    WriteErrorLogOnly(m_app,
                      failureText(m_app, "LineRun.startLine", error.empty() ? "no executable" : error));
    line.ended = true;
    for (const int nr : line.locations) noteFailed(nr, m_app.location(nr).name, "line not started: " + error);
  }
}

void LineRun::readLine(Line& line) {
  const bool open = line.process.readAvailable(line.pending);
  size_t end;
  while ((end = line.pending.find('\n')) != std::string::npos) {
    const std::string text = line.pending.substr(0, end);
    line.pending.erase(0, end + 1);
    take(line, text);
  }
  if (!open) lineEnded(line);
}

void LineRun::take(Line& line, const std::string& text) {
  LineMessage m;
  std::string error;
  if (!decodeLine(text, m, error)) {
    WriteErrorLogOnly(m_app, failureText(m_app, "LineRun.take", error));
    return;
  }
  const int nr = m.location.nr;
  const bool ofLine = std::find(line.locations.begin(), line.locations.end(), nr) != line.locations.end();
  if (m.kind == "failed") {
    if (ofLine) {
      noteFailed(nr, m.name, m.text);
      line.settled.insert(nr);
    } else {
      WriteErrorLogOnly(m_app, failureText(m_app, "LineRun.take",
                                           "no location " + std::to_string(nr) + " on this line: " + m.name));
    }
    return;
  }
  if (!ofLine) return;
  applyTally(m_app.run, m.location);
  if (m.kind == "start") {
    m_busy[nr] = true;
    const int shown = m_window.displayed();
    if (shown == 0 || !m_busy[shown]) m_window.showLocation(nr);
  }
  if (m.kind == "done") {
    m_busy[nr] = false;
    line.settled.insert(nr);
    m_sessionLog[{m.location.tally.attempt, nr}] = std::move(m.sessionLog);
  }
  m_window.showReport(m.location);
}

void LineRun::lineEnded(Line& line) {
  const int status = line.process.finish();
  line.ended = true;
  for (const int nr : line.locations) {
    m_busy[nr] = false;
    if (line.settled.count(nr)) continue;
    line.settled.insert(nr);
    noteFailed(nr, m_app.location(nr).name, "line process ended with status " + std::to_string(status));
  }
}

void LineRun::tellStop() {
  if (m_stopSent) return;
  m_stopSent = true;
  LineMessage m;
  m.kind = "stop";
  m.text = m_app.run.stopText;
  for (const auto& line : m_lines)
    if (line->started && !line->ended) line->process.send(encodeLine(m));
}

void LineRun::notCalled(Line& line) {
  for (const int nr : line.locations) {
    line.settled.insert(nr);
    m_app.run.markNotCalled(nr);
    noteFailed(nr, m_app.location(nr).name, "not called: " + m_app.run.stopText);
  }
}

// The program is closing: the lines go with it.
void LineRun::endAll() {
  for (const auto& line : m_lines) {
    if (!line->started || line->ended) continue;
    line->process.kill();
    line->process.finish();
    line->ended = true;
  }
}

// Round by round, each in the list's order, as a run over one line writes them.
void LineRun::writeSessionLog() {
  for (int round = 0; round <= kRetryRoundsRange.max; ++round)
    for (const int nr : m_locations) {
      const auto it = m_sessionLog.find({round, nr});
      if (it == m_sessionLog.end()) continue;
      for (const std::string& entry : it->second) addSessionLogEntry(m_app, entry);
    }
}

void LineRun::noteFailed(int nr, const std::string& name, const std::string& reason) {
  m_failures[nr].emplace_back(name, reason);
}

void LineRun::tellFailures() {
  for (const int nr : m_locations) {
    const auto it = m_failures.find(nr);
    if (it == m_failures.end()) continue;
    for (const auto& [name, reason] : it->second) m_window.noteFailed(nr, name, reason);
  }
  m_failures.clear();
}

}  // namespace vz
