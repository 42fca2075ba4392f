#include "collect/CollectionRun.h"

#include <utility>

#include "base/App.h"
#include "collect/RunLockCheck.h"
#include "collect/RunWindow.h"
#include "platform/Host.h"
#include "session/SessionDriver.h"

namespace vz {

namespace {

constexpr double kPauseSeconds = 5.0;

}  // namespace

CollectionRun::CollectionRun(App& app, std::vector<int> locations, RunWindow& window, RunLock* lock)
    : m_app(app),
      m_locations(std::move(locations)),
      m_window(window),
      m_lock(lock),
      m_steps(stepsAfterLocation()) {}

// The program may end while the run waits (the Close button): nothing further runs.
bool CollectionRun::programEnded() {
  if (!m_app.host.ending()) return false;
  m_app.run.busy = false;
  return true;
}

bool CollectionRun::serve() {
  App& app = m_app;
  for (size_t k = 0; k < m_locations.size(); ++k) {
    const int i = m_locations[k];
    if (!m_window.wanted(i)) continue;
    if (m_lock && !runLockStillHeld(app, *m_lock)) {
      noteNotCalled(k);
      break;
    }
    m_anyServed = true;
    if (!serveLocation(i)) return false;
    m_window.locationServed(i);

    if (laterWanted(k + 1)) {
      app.run.startAllowed = true;
      m_window.showRun();
      app.host.wait(kPauseSeconds, [&app] { return !app.run.busy || app.host.ending(); });
      if (programEnded()) return false;
      app.run.startAllowed = false;
    }

    m_window.leaveLocation(i);
    if (!app.run.busy) {
      noteNotCalled(k + 1);
      break;
    }
  }
  return true;
}

bool CollectionRun::serveLocation(int i) {
  App& app = m_app;
  RunModel& run = app.run;
  const auto nr = static_cast<int16_t>(i);

  // Boxes raised during the turn name the location and do not wait for the operator.
  struct Serving {
    Host& host;
    ~Serving() { host.setRunLocation({}); }
  } serving{app.host};
  app.host.setRunLocation(app.location(i).naam);
  app.LocationError = false;
  app.ReportText.clear();
  m_window.showLocation(i);
  run.location = nr;
  run.tally(i).calls = 0;
  run.tally(i).mark = LocationMark::Open;
  app.CurrentCode.clear();

  StartConnect(app, nr);
  if (programEnded()) return false;
  // Judged on the session: a dead channel the analysis finds later is the data's
  // news (mailed), not a location the program failed to serve.
  noteOutcome(i);

  DeliveryOutcome delivered;
  const LocationTurn turn{app, i, delivered};
  for (const auto& step : m_steps) {
    step->run(turn);
    if (programEnded()) return false;
  }
  return true;
}

void CollectionRun::noteOutcome(int nr) {
  App& app = m_app;
  const bool stopped = !app.run.busy;  // the stop came during this location's session
  if (!stopped && !app.LocationError && app.run.tally(nr).mark != LocationMark::Failed) return;
  std::string reason = app.LocationError.reason();
  if (stopped) reason = app.run.stopText;
  if (reason.empty()) reason = app.lastMessage;
  m_window.noteFailed(nr, app.location(nr).naam, reason);
}

void CollectionRun::noteNotCalled(size_t from) {
  for (size_t k = from; k < m_locations.size(); ++k) {
    const int nr = m_locations[k];
    if (!m_window.wanted(nr)) continue;
    m_app.run.markNotCalled(nr);
    m_window.noteFailed(nr, m_app.location(nr).naam, "not called: " + m_app.run.stopText);
  }
}

bool CollectionRun::laterWanted(size_t from) const {
  bool later = false;
  for (size_t k = from; k < m_locations.size(); ++k) later = later || m_window.wanted(m_locations[k]);
  return later;
}

}  // namespace vz
