#include "base/ErrorLog.h"

#include <cmath>
#include <iostream>

#include "base/App.h"
#include "base/ProgramFolder.h"
#include "base/TextFile.h"
#include "base/TimeText.h"
#include "platform/Host.h"

namespace vz {

bool appendErrorLog(App& app, const std::string& message, std::error_code& ec) {
  app.lastMessage = message;
  const DateTime now = app.host.now();
  const auto ms = static_cast<int32_t>(std::lround(now.secondsSinceMidnight() * 1000.0));
  const std::string line = formatDdMmYy(now) + "  " + msToTimeText(ms) + "  " + message + "\r\n";
  return appendTextFile(joinPath(app.programFolder, "veruzudive.log"), line, ec);
}

namespace {

bool appendLogLine(App& app, const std::string& message) {
  std::error_code ec;
  if (!appendErrorLog(app, message, ec)) {
    // The entry itself still reaches whoever reads standard error.
    app.host.errorOutput(message);
    app.host.messageBox(ec.message());
    return false;
  }
  return true;
}

}  // namespace

void WriteErrorLog(App& app, const std::string& message) {
  const bool logged = appendLogLine(app, message);
  // Unattended, what an operator would have been shown goes to standard error instead
  // (a log that could not be written has put it there already).
  if (app.autoMode) {
    if (logged) app.host.errorOutput(message);
  } else if (logged) {
    app.host.messageBox(message);
  }
}

void WriteErrorLogOnly(App& app, const std::string& message) {
  appendLogLine(app, message);
}

std::string ErrorText(App& app) {
  return app.lastError;
}

std::string failureText(App& app, const std::string& where, const std::string& description) {
  app.lastError = description;
  return where + "  " + description;
}

void tellUnanswered(App& app, const std::string& text) {
  std::cerr << "veruzudive: " << text << std::endl;
  std::error_code ec;
  if (!appendErrorLog(app, text, ec))
    std::cerr << "veruzudive: error log not written: " << ec.message() << std::endl;
}

}  // namespace vz
