/*
 * Decides whether a run may start and how it ends. takeRunLock guards the program folder, and
 * noteFailedLocation and StopBySignal record what went wrong during a run. runExitStatus turns
 * that recorded state into the exit code. The four share the App fields runRefused,
 * failedLocations and stopSignal, so runExitStatus reads what the others left behind.
 */
#include "ui/RunOutcome.h"

#include <system_error>

#include "base/App.h"
#include "base/ErrorLog.h"
#include "base/Language.h"
#include "platform/Host.h"
#include "session/StopRun.h"

namespace vz {

namespace {

const Text5 kRunBusy{"Er loopt al een sessie in deze programmamap!",
                     "Another run is busy in this program folder!",
                     "In diesem Programmordner l\xC3\xA4uft bereits eine Sitzung!",
                     "Une autre session est en cours dans ce dossier du programme !",
                     "Un'altra sessione \xC3\xA8 in corso in questa cartella del programma!"};

}  // namespace

bool takeRunLock(App& app) {
  // Cleared first so a refusal from an earlier attempt cannot leak into this run's exit status.
  app.runRefused = false;
  std::string holder;
  std::error_code ec;
  switch (app.runLock.take(app.programFolder, holder, ec)) {
    case RunLock::Result::Taken:
      return true;
    case RunLock::Result::Failed:
      // Without a lock file the run still goes: refusing it would stop every collection
      // for the sake of a guard.
      WriteErrorLogOnly(app, failureText(app, "FrmComm.CmdStart.Click",
                                         "veruzudive.lock: " + ec.message() + "; the run goes on unguarded"));
      return true;
    case RunLock::Result::Busy:
      break;
  }
  app.runRefused = true;
  // The holder's process id is appended only when the lock reported one, giving for example "
  // (process 1234)".
  const std::string who = holder.empty() ? std::string() : " (process " + holder + ")";
  if (app.AutoMode) {
    const std::string text =
        "Another run is busy in " + app.programFolder + who + "; this run is not started.";
    app.host.errorOutput(text);
    WriteErrorLogOnly(app, "FrmComm.CmdStart.Click  " + text);
  } else {
    app.host.messageBox(kRunBusy.in(app.settings.Language) + who, MsgButtons::Ok, MsgIcon::Exclamation);
  }
  return false;
}

void noteFailedLocation(App& app, const std::string& name, const std::string& reason) {
  // An empty reason is recorded as "failed", so every entry has the "name: reason" form.
  const std::string line = name + ": " + (reason.empty() ? std::string("failed") : reason);
  app.failedLocations.push_back(line);
  if (app.AutoMode) app.host.errorOutput(line);
}

int runExitStatus(const App& app) {
  // Checked in this order, so a refused run wins over a signal and a signal wins over failed
  // locations; a signal plus one failed location still gives kExitSignal.
  if (app.runRefused) return kExitRunBusy;
  if (!app.stopSignal.empty()) return kExitSignal;
  if (!app.failedLocations.empty()) return kExitLocationsFailed;
  return kExitOk;
}

void StopBySignal(App& app, const std::string& name) {
  // Once the host is already ending, the signal is neither recorded nor acted on.
  if (app.host.ending()) return;
  // Recorded before StopRun so that runExitStatus reports kExitSignal after the run's locations
  // close.
  app.stopSignal = name;
  if (app.run.busy) {
    const std::string& language = app.settings.Language;
    StopRun(app, nlOrEn(language, "Gestopt door signaal " + name + "!", "Stopped by signal " + name + "!"));
    return;
  }
  // Nothing is running: an automatic run ends before its locations, a window simply closes.
  app.host.endProgram(app.AutoMode ? kExitSignal : kExitOk);
}

}  // namespace vz
