#include "collect/CollectionRun.h"

#include <algorithm>
#include <utility>

#include "base/App.h"
#include "collect/RunLockCheck.h"
#include "collect/RunWindow.h"
#include "config/NumberSetting.h"
#include "logs/RetryTexts.h"
#include "platform/Host.h"
#include "session/SessionDriver.h"

namespace vz {

namespace {

constexpr double kPauseSeconds = 5.0;

}  // namespace

CollectionRun::CollectionRun(App& app, std::vector<int> locations, RunWindow& window, RunLock* lock,
                             StatusAfterLocations* site)
    : m_app(app),
      m_locations(std::move(locations)),
      m_window(window),
      m_lock(lock),
      m_steps(stepsAfterLocation(site)) {}

// The program may end while the run waits (the Close button): nothing further runs.
bool CollectionRun::programEnded() {
  if (!m_app.host.ending()) return false;
  m_app.run.busy = false;
  return true;
}

bool CollectionRun::serve() {
  const bool whole = walk();
  m_app.run.retryRound = 0;
  tellFailures();
  return whole;
}

bool CollectionRun::walk() {
  RunModel& run = m_app.run;
  run.retryRound = 0;
  run.retryRounds = std::clamp<int>(m_app.settings.retryRounds, kRetryRoundsRange.min, kRetryRoundsRange.max);
  if (!servePass(m_locations)) return false;
  while (run.retryRound < run.retryRounds) {
    const std::vector<int> again = failedLocations();
    if (again.empty() || !run.busy) break;
    if (!waitForRetryRound()) break;
    ++run.retryRound;
    if (!servePass(again)) return false;
  }
  // A stop may have left out a retry round: the reports held for it go now.
  mailHeldReports();
  return !programEnded();
}

bool CollectionRun::servePass(const std::vector<int>& pass) {
  App& app = m_app;
  for (size_t k = 0; k < pass.size(); ++k) {
    const int i = pass[k];
    if (!m_window.wanted(i)) continue;
    if (m_lock && !runLockStillHeld(app, *m_lock)) {
      noteNotCalled(pass, k);
      break;
    }
    m_anyServed = true;
    if (!serveLocation(i)) return false;
    m_window.locationServed(i);

    if (laterWanted(pass, k + 1)) {
      app.run.startAllowed = true;
      m_window.showRun();
      app.host.wait(kPauseSeconds, [&app] { return !app.run.busy || app.host.ending(); });
      if (programEnded()) return false;
      app.run.startAllowed = false;
    }

    m_window.leaveLocation(i);
    if (!app.run.busy) {
      noteNotCalled(pass, k + 1);
      break;
    }
  }
  return true;
}

// The wait before a retry round; Stop, a signal or the program's end cuts it short.
bool CollectionRun::waitForRetryRound() {
  App& app = m_app;
  RunModel& run = app.run;
  const std::string shownLine = std::exchange(
      run.statusLine, retryWaitText(app.settings.language, run.retryRound + 1, run.retryRounds));
  const bool shown = std::exchange(run.statusVisible, true);
  run.startAllowed = true;
  m_window.showRun();
  app.host.wait(app.settings.retryWaitMinutes * 60.0, [&app] { return !app.run.busy || app.host.ending(); });
  run.startAllowed = false;
  run.statusLine = shownLine;
  run.statusVisible = shown;
  return run.busy && !app.host.ending();
}

std::vector<int> CollectionRun::failedLocations() const {
  std::vector<int> failed;
  for (const int nr : m_locations)
    if (m_app.run.retryFollows(nr) && m_window.wanted(nr)) failed.push_back(nr);
  return failed;
}

void CollectionRun::mailHeldReports() {
  App& app = m_app;
  const LocationSteps steps = heldReportSteps();
  for (const int nr : m_locations) {
    // The list may have been rebuilt meanwhile (the Locations command in the pause).
    LocationTally* tally = app.run.findTally(nr);
    if (!tally || tally->heldReports.empty() || app.host.ending()) continue;
    app.reportText = std::exchange(tally->heldReports, {});
    app.locationError = true;  // its last call failed
    DeliveryOutcome delivered;
    const LocationTurn turn{app, nr, delivered};
    for (const auto& step : steps) step->run(turn);
  }
}

bool CollectionRun::serveLocation(int nr) {
  App& app = m_app;
  RunModel& run = app.run;

  // Boxes raised during the turn name the location and do not wait for the operator.
  struct Serving {
    Host& host;
    ~Serving() { host.setRunLocation({}); }
  } serving{app.host};
  app.host.setRunLocation(app.location(nr).name);
  app.locationError = false;
  app.reportText.clear();
  m_window.showLocation(nr);
  run.location = nr;
  run.tally(nr).calls = 0;
  run.tally(nr).mark = LocationMark::Open;
  run.tally(nr).attempt = run.retryRound;
  app.currentCode.clear();

  StartConnect(app, nr);
  if (programEnded()) return false;
  // Judged on the session: a dead channel the analysis finds later is the data's
  // news (mailed), not a location the program failed to serve.
  noteOutcome(nr);

  DeliveryOutcome delivered;
  const LocationTurn turn{app, nr, delivered};
  for (const auto& step : m_steps) {
    step->run(turn);
    if (programEnded()) return false;
  }
  return true;
}

void CollectionRun::noteOutcome(int nr) {
  App& app = m_app;
  const bool stopped = !app.run.busy;  // the stop came during this location's session
  if (!stopped && !app.locationError && app.run.tally(nr).mark != LocationMark::Failed) {
    m_failures.erase(nr);
    return;
  }
  std::string reason = app.locationError.reason();
  if (stopped) reason = app.run.stopText;
  if (reason.empty()) reason = app.lastMessage;
  m_failures[nr] = {app.location(nr).name, reason};
}

void CollectionRun::noteNotCalled(const std::vector<int>& pass, size_t from) {
  for (size_t k = from; k < pass.size(); ++k) {
    const int nr = pass[k];
    if (!m_window.wanted(nr)) continue;
    // A retry a stop left out: the location keeps its failed call's result and reason.
    if (m_app.run.retryRound > 0) continue;
    m_app.run.markNotCalled(nr);
    m_failures[nr] = {m_app.location(nr).name, "not called: " + m_app.run.stopText};
  }
}

bool CollectionRun::laterWanted(const std::vector<int>& pass, size_t from) const {
  bool later = false;
  for (size_t k = from; k < pass.size(); ++k) later = later || m_window.wanted(pass[k]);
  return later;
}

void CollectionRun::tellFailures() {
  for (const int nr : m_locations) {
    const auto it = m_failures.find(nr);
    if (it != m_failures.end()) m_window.noteFailed(nr, it->second.first, it->second.second);
  }
  m_failures.clear();
}

}  // namespace vz
