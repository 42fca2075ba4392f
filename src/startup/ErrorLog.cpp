/*
 * Appends time-stamped lines to veruzudive.log in the program folder and keeps the last failure's
 * description on the App. WriteErrorLog also shows the message when the run is not automatic; a
 * log that cannot be written shows the file error instead.
 */
#include "startup/ErrorLog.h"

#include <cmath>

#include "config/ProgramFolder.h"
#include "config/TextFile.h"
#include "platform/Host.h"
#include "session/link/TimeText.h"
#include "startup/App.h"

namespace vz {

bool appendErrorLog(App& app, const std::string& message, std::error_code& ec) {
  const DateTime now = app.host.now();
  // Milliseconds since midnight, rounded: 13:05:00.4996 gives 47100500.
  const auto ms = static_cast<int32_t>(std::lround(now.secondsSinceMidnight() * 1000.0));
  const std::string line = formatDdMmYy(now) + "  " + msToTimeText(ms) + "  " + message + "\r\n";
  return appendTextFile(joinPath(app.programFolder, "veruzudive.log"), line, ec);
}

namespace {

bool appendLogLine(App& app, const std::string& message) {
  std::error_code ec;
  if (!appendErrorLog(app, message, ec)) {
    app.host.messageBox(ec.message());
    return false;
  }
  return true;
}

}  // namespace

void WriteErrorLog(App& app, const std::string& message) {
  // The message box follows only a written log line, so one failure never opens two boxes.
  if (appendLogLine(app, message) && !app.AutoMode) app.host.messageBox(message);
}

void WriteErrorLogOnly(App& app, const std::string& message) {
  appendLogLine(app, message);
}

std::string ErrorText(App& app, int16_t) {
  return app.lastError;
}

// The description becomes lastError, which ErrorText returns; the combined text is what goes into
// the log.
std::string failureText(App& app, const std::string& where, const std::string& description) {
  app.lastError = description;
  return where + "  " + description;
}

}  // namespace vz
