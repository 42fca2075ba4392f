/*
 * Drives one run from start to end. go() takes the program folder's lock, begin() resets the run
 * model and notes startup failures, and walk() gives the locations to a serial CollectionRun or,
 * with more than one line at once, to a LineRun. finish() then sends alerts, writes status and
 * prunes, but only when some location was called. Run stands between the walker and the real view
 * as a LineWindow: it passes each hook through and routes failure notes into the run outcome.
 */
#include "collect/Run.h"

#include <exception>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "base/App.h"
#include "base/ErrorLog.h"
#include "base/Language.h"
#include "collect/CollectionRun.h"
#include "collect/RunOutcome.h"
#include "history/Retention.h"
#include "history/RunAlerts.h"
#include "logs/SessionLog.h"
#include "platform/Host.h"
#include "status/StatusOutputs.h"

namespace vz {

namespace {

const Text5 kRunBusy{"Er loopt al een sessie in deze programmamap!",
                     "Another run is busy in this program folder!",
                     "In diesem Programmordner l\xC3\xA4uft bereits eine Sitzung!",
                     "Une autre session est en cours dans ce dossier du programme !",
                     "Un'altra sessione \xC3\xA8 in corso in questa cartella del programma!"};

const char* const kWhere = "FrmComm.CmdStart.Click";

}  // namespace

Run::Run(App& app, LineWindow& view) : m_app(app), m_view(view) {}

Run::End Run::go(std::vector<int> locations) {
  App& app = m_app;
  // A refused start returns before any run state is reset.
  if (app.host.ending() || !takeLock()) return End::Refused;
  // Held until the run is over, however it ends; the process's end drops it too.
  struct LockRelease {
    RunLock& lock;
    ~LockRelease() { lock.release(); }
  } release{m_lock};

  End end = End::Done;
  // The start time is in epoch milliseconds, and the wanted count is filled in below. For example,
  // five locations with three of them ticked gives 3.
  m_span = {app.host.now().epochMs(), 0};
  // Rows kept from an earlier run are not trusted: old sessions were pruned after it.
  m_site = StatusAfterLocations();
  m_siteKept = false;
  for (const int nr : locations) m_span.wanted += m_view.wanted(nr) ? 1 : 0;
  // If an exception escapes, finish() is skipped, so Start, busy and the busy pointer are reset
  // here instead. The error goes to the error log and the result is Failed.
  try {
    begin();
    end = walk(std::move(locations));
    if (end == End::Done) finish();
  } catch (const std::exception& e) {
    app.run.startAllowed = true;
    app.run.busy = false;
    app.host.setBusyPointer(false);
    WriteErrorLog(app, failureText(app, kWhere, e.what()));
    end = End::Failed;
  }
  // Every end but Refused reaches this point, ProgramEnded included, so its failures are still
  // printed.
  tellFailedLocations(app);
  m_view.showRun();
  return end;
}

bool Run::takeLock() {
  App& app = m_app;
  app.run.outcome.refused = false;
  std::string holder;
  std::error_code ec;
  // Taken and Failed both let the run go; only Busy refuses it.
  switch (m_lock.take(app.programFolder, holder, ec)) {
    case RunLock::Result::Taken:
      return true;
    case RunLock::Result::Failed:
      // Without a lock file the run still goes: refusing it would stop every collection
      // for the sake of a guard.
      WriteErrorLogOnly(
          app, failureText(app, kWhere, "veruzudive.lock: " + ec.message() + "; the run goes on unguarded"));
      return true;
    case RunLock::Result::Busy:
      break;
  }
  // `refused` makes runExitStatus give kExitRunBusy ahead of every other outcome.
  app.run.outcome.refused = true;
  const std::string who = holder.empty() ? std::string() : " (process " + holder + ")";
  // Unattended, the text goes to standard error and the error log; with a window, it goes to a box
  // in the chosen language.
  if (app.autoMode) {
    const std::string text =
        "Another run is busy in " + app.programFolder + who + "; this run is not started.";
    app.host.errorOutput(text);
    WriteErrorLogOnly(app, std::string(kWhere) + "  " + text);
  } else {
    app.host.messageBox(kRunBusy.in(app.settings.language) + who, MsgButtons::Ok, MsgIcon::Exclamation);
  }
  return false;
}

void Run::begin() {
  App& app = m_app;
  RunModel& run = app.run;
  run.stopText.clear();
  m_view.runStarted();
  run.texts.loggerTime.clear();
  run.counters.fileSize = 0;
  run.current.log.clear();
  app.reportStartEntry = 1;
  // With analyse on, the session log starts empty, and finish() writes it to its file.
  if (app.settings.analyse == OnOff::On) clearSessionLog(app);

  // busy is set before the view renders, so the run shows as running. Startup failures are noted
  // after the clear, so they head the failed list ahead of any location's.
  run.busy = true;
  m_view.showRun();
  run.outcome.failed.clear();
  run.outcome.failedDeliveries.clear();
  if (!app.settingsFailure.empty()) noteFailedLocation(app, "VERuzudive.ini", app.settingsFailure);
  if (app.locationListReadFailed) noteFailedLocation(app, "DODuveda.ini", app.locationListFailure);
  for (const RefusedLocation& r : app.refusedLocations)
    noteFailedLocation(app, r.name, "not used: " + r.reason);
}

Run::End Run::walk(std::vector<int> locations) {
  // The lines get only the wanted locations, since LineRun takes its whole list at the start. The
  // serial walk gets the full list.
  if (m_app.settings.linesAtOnce > 1) {
    // The lines take their share of the list at the start.
    std::erase_if(locations, [this](int nr) { return !m_view.wanted(nr); });
    // The sessions run in the line processes: nothing here would hold the settings and
    // the locations still while they work.
    struct ToolbarHeld {
      RunModel& run;
      ~ToolbarHeld() { run.toolbarAllowed = true; }
    } held{m_app.run};
    m_app.run.toolbarAllowed = false;
    // LineRun reports to this Run rather than the view, so its failure notes land in the run
    // outcome through noteFailed().
    LineRun lines(m_app, std::move(locations), *this);
    // ProgramEnded skips finish(): no alerts, status write, pruning or busy reset.
    if (!lines.serve()) return End::ProgramEnded;
    m_anyCalled = lines.anyServed();
  } else {
    // Only the serial walk gets the lock, for its checks before each location, and the site rows
    // that finish() later passes on.
    CollectionRun serial(m_app, std::move(locations), *this, &m_lock, &m_site);
    m_siteKept = true;
    if (!serial.serve()) return End::ProgramEnded;
    m_anyCalled = serial.anyServed();
  }
  return End::Done;
}

void Run::finish() {
  App& app = m_app;
  // Alerts, status and pruning need a called location; busy and Start are reset either way.
  if (m_anyCalled) {
    SendAlertsAfterRun(app);
    WriteStatusAfterRun(app, m_span, m_siteKept ? &m_site : nullptr);
    PruneAfterRun(app);
  }
  app.run.busy = false;
  app.run.startAllowed = true;
  m_view.runEnded(m_anyCalled);
  if (app.settings.analyse == OnOff::On) writeSessionLogFile(app);
}

void Run::noteFailed(int nr, const std::string& name, const std::string& reason) {
  (void)nr;
  // `nr` is dropped because the outcome list keeps only name and reason.
  noteFailedLocation(m_app, name, reason);
}

}  // namespace vz
