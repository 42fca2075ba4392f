/*
 * Checks that the run still holds its program folder's lock, and locks it again when the file was
 * removed or replaced. A relock is only logged. When it fails, the reason is logged and the run is
 * stopped.
 */
#include "collect/RunLockCheck.h"

#include <string>
#include <system_error>

#include "base/App.h"
#include "base/ErrorLog.h"
#include "base/Language.h"
#include "platform/RunLock.h"
#include "session/StopRun.h"

namespace vz {

namespace {

constexpr const char* kWhere = "FrmComm.CmdStart.Click  ";

}  // namespace

bool runLockStillHeld(App& app, RunLock& lock) {
  std::string holder;
  std::error_code ec;
  bool retaken = false;
  const RunLock::Result result = lock.check(holder, ec, retaken);
  // Taken also covers a relock, and `retaken` tells the two cases apart.
  if (result == RunLock::Result::Taken) {
    if (retaken)
      WriteErrorLogOnly(app, std::string(kWhere) + "veruzudive.lock was removed or replaced; locked again");
    return true;
  }
  const std::string who = holder.empty() ? std::string() : " (process " + holder + ")";
  // Busy names the holding process when it is known; any other failure gives the system error's
  // message.
  const std::string why = result == RunLock::Result::Busy ? "another run holds it" + who : ec.message();
  WriteErrorLogOnly(app, std::string(kWhere) +
                             "veruzudive.lock was removed or replaced and cannot be locked again: " + why +
                             "; the run stops");
  // The stop reason is in Dutch or English. The caller sees false and must not serve the location.
  StopRun(app, nlOrEn(app.settings.language, "Gestopt: een andere sessie heeft de programmamap" + who + "!",
                      "Stopped: another run has the program folder" + who + "!"));
  return false;
}

}  // namespace vz
