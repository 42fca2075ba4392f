/*
 * Keeps a run's failures and turns them into an exit status. Failures collect as "name: reason"
 * lines in the run outcome, and unattended runs print them. runExitStatus ranks the outcomes. A
 * signal either stops a busy run or ends the program at once.
 */
#include "collect/RunOutcome.h"

#include "base/App.h"
#include "base/Language.h"
#include "platform/Host.h"
#include "session/StopRun.h"

namespace vz {

void noteFailedLocation(App& app, const std::string& name, const std::string& reason) {
  // An empty reason becomes "failed", so every entry has the form "name: reason".
  app.run.outcome.failed.push_back(name + ": " + (reason.empty() ? std::string("failed") : reason));
}

void tellFailedLocations(App& app) {
  if (!app.autoMode) return;
  for (const std::string& line : app.run.outcome.failed) app.host.errorOutput(line);
}

// The order ranks the outcomes: refused before signal, signal before failed locations, and those
// before failed deliveries. For example, a signal together with a failed mail gives kExitSignal.
int runExitStatus(const App& app) {
  const RunOutcome& outcome = app.run.outcome;
  if (outcome.refused) return kExitRunBusy;
  if (!outcome.stopSignal.empty()) return kExitSignal;
  if (!outcome.failed.empty()) return kExitLocationsFailed;
  if (!outcome.failedDeliveries.empty()) return kExitDeliveryFailed;
  // Line processes report failed deliveries only through the tallies, so these are checked last.
  for (const LocationTally& t : app.run.tallies)
    if (t.mailFailed || t.uploadFailed) return kExitDeliveryFailed;  // told by a line process
  return kExitOk;
}

void StopBySignal(App& app, const std::string& name) {
  // While the program is ending, a signal changes nothing, so the earlier stopSignal stands.
  if (app.host.ending()) return;
  app.run.outcome.stopSignal = name;
  if (app.run.busy) {
    const std::string& language = app.settings.language;
    StopRun(app, nlOrEn(language, "Gestopt door signaal " + name + "!", "Stopped by signal " + name + "!"));
    return;
  }
  // Nothing is running: an automatic run ends before its locations, a window simply closes.
  app.host.endProgram(app.autoMode ? kExitSignal : kExitOk);
}

}  // namespace vz
