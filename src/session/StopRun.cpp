/*
 * Stops the run by clearing its start and busy flags, then records the stop text in the connection
 * log.
 */
#include "session/StopRun.h"

#include "base/App.h"
#include "logs/ConnectionLog.h"
#include "platform/Host.h"

namespace vz {

void StopRun(App& app, const std::string& logText) {
  app.host.setBusyPointer(true);
  app.run.startAllowed = false;
  app.run.busy = false;
  app.run.stopText = logText;
  addConnectionLogRow(app, logText);
}

}  // namespace vz
