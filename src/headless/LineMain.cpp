/*
 * Runs one line of a multi-line run as a process of its own, without a window. lineMain checks the
 * call, builds the same App core as the unattended program around a PollHost, reads the settings
 * and the location list, and then hands the work to LineChild. Three event sources feed the poll
 * loop: stop signals, the run's text arriving on standard input, and a 250 ms timer that flushes
 * queued reports and reports progress. The exit status is 2 for a bad call and 1 when the settings
 * are missing; otherwise it is the line's own status.
 */
#include "headless/LineMain.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>
#include <iostream>

#include "base/App.h"
#include "base/ErrorLog.h"
#include "base/ProgramFolder.h"
#include "collect/LineChild.h"
#include "collect/LineReport.h"
#include "collect/RunOutcome.h"
#include "config/LocationFile.h"
#include "config/SettingsFile.h"
#include "delivery/CurlMailer.h"
#include "delivery/CurlUploader.h"
#include "platform/LineProcess.h"
#include "platform/PollHost.h"
#include "platform/ReportQueue.h"
#include "platform/SignalPipe.h"
#include "session/link/AsioLoggerLink.h"
#include "startup/CommandLine.h"

namespace vz {

namespace {

// 250 ms gives four progress ticks a second.
constexpr long kProgressMs = 250;

// The run's lines on standard input, handed to the line as they come; false once the run's
// end of the pipe has closed.
class RunInput {
 public:
  explicit RunInput(LineChild& line) : m_line(line) {}

  // Bytes are buffered until a newline, so text split across reads reaches the line whole: reading
  // "ab" and then "c\nd" hands over "abc" and keeps "d" for later.
  bool read() {
    char buf[4096];
    const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    // End of file and a read error are treated alike: either way the line is told the run is gone.
    if (n <= 0) {
      m_line.runGone();
      return false;
    }
    m_pending.append(buf, static_cast<size_t>(n));
    size_t end;
    while ((end = m_pending.find('\n')) != std::string::npos) {
      const std::string text = m_pending.substr(0, end);
      m_pending.erase(0, end + 1);
      m_line.takeInput(text);
    }
    return true;
  }

 private:
  LineChild& m_line;
  std::string m_pending;
};

// A descriptor that becomes readable every `ms` milliseconds; -1 when none could be made.
int everyMs(long ms) {
  const int fd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  if (fd < 0) return -1;
  itimerspec spec{};
  // Only tv_nsec is set, so ms must stay below 1000: 250 becomes 250,000,000 ns. it_value is set
  // to the same value because a zero it_value would leave the timer disarmed.
  spec.it_interval.tv_nsec = ms * 1000000L;
  spec.it_value = spec.it_interval;
  if (::timerfd_settime(fd, 0, &spec, nullptr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

int lineMain(const char* argv0, const std::vector<std::string>& args) {
  const LineCall call = readLineCall(args);
  if (!call.isLine) {
    std::cerr << "veruzudive: --line needs location numbers" << std::endl;
    return 2;
  }
  stopWithParent();
  const int reports = takeReportOutput();

  PollHost host;
  AsioLoggerLink link(host);
  CurlMailer mail;
  CurlUploader ftp;
  App app(host, link);
  app.mailer = &mail;
  app.uploader = &ftp;
  app.programFolder = findProgramFolder(argv0);
  app.commandLine = call.commandLine;
  // Opening a link is cancelled whenever no run is busy.
  link.setCancelCheck([&app] { return !app.run.busy; });
  // Nobody sits at a line process: what would be a message box is logged and told.
  host.setSink([&app](const std::string& text) {
    std::cerr << "veruzudive: " << text << std::endl;
    // An error-log entry shown as a box is in the log already.
    if (text == app.lastMessage) return;
    std::error_code ec;
    appendErrorLog(app, text, ec);
  });
  ReadCommandLine(app, app.commandLine);
  if (!call.options.empty() && !decodeRunOptions(call.options, app.run.options, app.maskTyped)) {
    std::cerr << "veruzudive: --options not understood" << std::endl;
    return 2;
  }
  if (!readSettings(app)) {
    std::cerr << "veruzudive: VERuzudive.ini not found!" << std::endl;
    return 1;
  }
  readLocationList(app);
  app.run.listLocations(app.locationCount);
  // Every requested number is checked before any work starts; a number past the list's count, or
  // one whose name is empty, ends the process with status 2.
  for (const int nr : call.locations)
    if (nr > app.locationCount || app.location(nr).name.empty()) {
      std::cerr << "veruzudive: location " << nr << " is not in the location list of " << app.programFolder
                << std::endl;
      return 2;
    }

  ReportQueue reportQueue(reports);
  LineChild line(app, call.locations, call.afterOthers,
                 [&reportQueue](const std::string& text) { reportQueue.send(text); });
  SignalPipe stopSignals;
  if (stopSignals.active())
    host.addEventSource(stopSignals.descriptor(), [&app, &stopSignals] {
      for (const std::string& name : stopSignals.take()) StopBySignal(app, name);
      return true;
    });
  RunInput input(line);
  host.addEventSource(STDIN_FILENO, [&input] { return input.read(); });
  const int progress = everyMs(kProgressMs);
  if (progress >= 0)
    host.addEventSource(progress, [progress, &line, &reportQueue] {
      uint64_t expirations = 0;
      // Reading empties the timer's expiration count so the descriptor stops being readable; ticks
      // missed while busy merge into one flush.
      [[maybe_unused]] const ssize_t n = ::read(progress, &expirations, sizeof expirations);
      reportQueue.flush();
      line.reportProgress();
      return true;
    });
  const int status = line.run();
  // Reports queued since the last tick are written out before the process exits.
  reportQueue.drain();
  if (progress >= 0) ::close(progress);
  return status;
}

}  // namespace vz
