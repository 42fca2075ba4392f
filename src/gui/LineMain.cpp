/*
 * Runs one line process: a headless Qt application that checks its call and loads the command
 * line, options and settings. It then lets a LineChild work through the given locations. Run lines
 * come in on standard input through RunInput, reports go out through the descriptor from
 * takeReportOutput, and a timer asks for progress. Messages that would need a person go to
 * standard error and the error log.
 */
#include "gui/LineMain.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <unistd.h>
#include <cstdlib>
#include <iostream>

#include "base/App.h"
#include "base/ErrorLog.h"
#include "base/ProgramFolder.h"
#include "collect/LineChild.h"
#include "collect/LineReport.h"
#include "config/LocationFile.h"
#include "config/SettingsFile.h"
#include "delivery/CurlMailControl.h"
#include "delivery/CurlTransferControl.h"
#include "gui/services/QtHost.h"
#include "gui/services/QtSignalWatch.h"
#include "platform/LineProcess.h"
#include "session/link/AsioLoggerLink.h"
#include "startup/CommandLine.h"
#include "ui/RunOutcome.h"

namespace vz {

namespace {

// Progress is asked for four times a second.
constexpr int kProgressMs = 250;

// Reads the run's lines from standard input as they come.
class RunInput {
 public:
  explicit RunInput(LineChild& line) : m_line(line), m_notifier(STDIN_FILENO, QSocketNotifier::Read) {
    QObject::connect(&m_notifier, &QSocketNotifier::activated, [this] { read(); });
  }

 private:
  // Called when standard input is readable. A read of zero or less (end or error) stops the
  // notifier and tells the line that its run is gone.
  void read() {
    char buf[4096];
    const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n <= 0) {
      m_notifier.setEnabled(false);
      m_line.runGone();
      return;
    }
    m_pending.append(buf, static_cast<size_t>(n));
    size_t end;
    // Each complete line is passed on without its '\n'; a part after the last '\n' stays in
    // m_pending for the next read.
    while ((end = m_pending.find('\n')) != std::string::npos) {
      const std::string text = m_pending.substr(0, end);
      m_pending.erase(0, end + 1);
      m_line.takeInput(text);
    }
  }

  LineChild& m_line;
  QSocketNotifier m_notifier;
  std::string m_pending;
};

}  // namespace

int lineMain(int argc, char** argv, const std::vector<std::string>& args) {
  const LineCall call = readLineCall(args);
  if (!call.isLine) {
    std::cerr << "veruzudive: --line needs location numbers" << std::endl;
    return 2;
  }
  stopWithParent();
  const int reports = takeReportOutput();
  // Set before QApplication is built, since that is when Qt picks its platform plugin; a line
  // process shows no window.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication qapp(argc, argv);

  QtHost host;
  AsioLoggerLink link(host);
  CurlMailControl mail;
  CurlTransferControl ftp;
  App app(host, link);
  app.mail = &mail;
  app.ftp = &ftp;
  app.programFolder = findProgramFolder(argc > 0 ? argv[0] : nullptr);
  app.commandLine = call.commandLine;
  // The link sees a cancel once the run is no longer busy.
  link.setCancelCheck([&app] { return !app.run.busy; });
  // Nobody sits at a line process: what would be a message box is logged and told.
  host.setUnattended([] { return true; },
                     [&app](const std::string& text) {
                       std::cerr << "veruzudive: " << text << std::endl;
                       // An error-log entry shown as a box is in the log already.
                       if (text == app.lastMessage) return;
                       std::error_code ec;
                       appendErrorLog(app, text, ec);
                     });
  ReadCommandLine(app, app.commandLine);
  // A --options text that cannot be decoded exits with 2, as a call without locations does.
  if (!call.options.empty() && !decodeRunOptions(call.options, app.run.options, app.MaskTyped)) {
    std::cerr << "veruzudive: --options not understood" << std::endl;
    return 2;
  }
  if (!ReadConnectINI(app)) {
    std::cerr << "veruzudive: VERuzudive.ini not found!" << std::endl;
    return 1;
  }
  ReadPhoneINI(app);
  app.run.listLocations(app.LocationCount);

  LineChild line(app, call.locations, call.afterOthers,
                 [reports](const std::string& text) { writeLine(reports, text); });
  QtSignalWatch signalWatch([&app](const std::string& name) { StopBySignal(app, name); });
  RunInput input(line);
  QTimer progress;
  QObject::connect(&progress, &QTimer::timeout, [&line] { line.reportProgress(); });
  progress.start(kProgressMs);
  return line.run();
}

}  // namespace vz
