#include "collect/CollectionRun.h"

#include <utility>

#include "base/App.h"
#include "collect/RunWindow.h"
#include "data/CopyBestanden.h"
#include "delivery/FtpUpload.h"
#include "delivery/MailResult.h"
#include "history/SessionRecording.h"
#include "logs/ConnectionLog.h"
#include "logs/SessionLog.h"
#include "platform/Host.h"
#include "session/SessionDriver.h"
#include "status/StatusOutputs.h"

namespace vz {

namespace {

constexpr double kPauseSeconds = 5.0;

bool sendsMail(const std::string& address, const Choice<MailWhen>& when, bool locationError) {
  return !address.empty() && (when == MailWhen::Always || (when == MailWhen::OnError && locationError));
}

}  // namespace

CollectionRun::CollectionRun(App& app, std::vector<int> locations, RunWindow& window)
    : m_app(app), m_locations(std::move(locations)), m_window(window) {}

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

  if (run.tally(i).mark != LocationMark::Failed) {
    CopyBestanden(app);
    run.tally(i).mark = LocationMark::Served;
  } else {
    CatchUpBackups(app);
  }
  RecordLocationSession(app, i);
  WriteStatusAfterLocation(app, i);
  ConnectionLog(app, "", LogMode::Report);
  if (app.settings.Analyse == OnOff::On) SetSessionLog(app, "", 98);

  const LocationRecord& loc = app.location(nr);
  if (sendsMail(loc.Email1, loc.EmailState1, app.LocationError)) MailResult(app, nr, loc.Email1);
  if (programEnded()) return false;
  if (sendsMail(loc.Email2, loc.EmailState2, app.LocationError)) MailResult(app, nr, loc.Email2);
  if (programEnded()) return false;
  if (run.tally(i).mark != LocationMark::Failed && loc.FTPactive == OnOff::On) FtpUpload(app, nr);
  if (programEnded()) return false;
  ConnectionLog(app, "", LogMode::EventBlock);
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
    if (m_window.wanted(nr))
      m_window.noteFailed(nr, m_app.location(nr).naam, "not called: " + m_app.run.stopText);
  }
}

bool CollectionRun::laterWanted(size_t from) const {
  bool later = false;
  for (size_t k = from; k < m_locations.size(); ++k) later = later || m_window.wanted(m_locations[k]);
  return later;
}

}  // namespace vz
