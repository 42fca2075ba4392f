// How long the real window goes without handling its events during a run, drawing
// included: the program's own window, host and event loop (as `veruzudive A` builds them,
// on a display) run over a TCP, a direct-line and a GSM-modem location against the logger
// simulator, with a result mail and an FTP upload per location. A thread posts a stamped
// event to the window's thread every few milliseconds; the longest time one waited to be
// handled while the run was busy is the longest stretch without handling events.
//
//   xvfb-run -a build/bench/responsiveness_bench [RUNS]
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Generator.h"
#include "base/App.h"
#include "delivery/CurlMailControl.h"
#include "delivery/CurlTransferControl.h"
#include "gui/services/QtHost.h"
#include "gui/services/QtWindowShell.h"
#include "session/link/AsioLoggerLink.h"
#include "startup/CommandLine.h"
#include "startup/Main.h"
#include "support/ConfigFiles.h"
#include "support/FtpServer.h"
#include "support/MailServer.h"
#include "support/SimulatorProcess.h"
#include "support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kProbeEvery = std::chrono::milliseconds(5);

class ProbeEvent : public QEvent {
 public:
  static QEvent::Type kind() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
  }
  ProbeEvent() : QEvent(kind()), posted(Clock::now()) {}
  Clock::time_point posted;
};

// Takes the probes on the window's thread; counts only while the run goes on, and notes
// what the run was doing when a probe waited longest.
class ProbeTarget : public QObject {
 public:
  explicit ProbeTarget(const vz::RunModel& run) : m_run(run) {}
  bool event(QEvent* e) override {
    if (e->type() != ProbeEvent::kind()) return QObject::event(e);
    if (m_run.busy) {
      const auto late = Clock::now() - static_cast<ProbeEvent*>(e)->posted;
      if (late > longest) {
        longest = late;
        during = "location " + std::to_string(m_run.location) + ", file row " +
                 std::to_string(m_run.selectedFile) + ", status \"" + m_run.statusLine + "\"";
      }
      ++handled;
    }
    return true;
  }
  Clock::duration longest{};
  std::string during;
  long handled = 0;

 private:
  const vz::RunModel& m_run;
};

vz::test::LocationSpec location(const std::string& naam, const std::string& code,
                                const std::string& verbinding, const std::string& phone,
                                const std::string& port, int comport, const std::string& ftpUrl) {
  return {.naam = naam,
          .code = code,
          .verbinding = verbinding,
          .port = port,
          .telefoon = phone,
          .comport = comport,
          .tijdsync = "Yes",
          .autostart = "Yes",
          .selecteren = "Yes",
          .subpath = code,
          .sensorSets = "2",
          .email1 = "ops@example.org",
          .ftpActive = "1",
          .ftpUrl = ftpUrl,
          .ftpUser = "vz",
          .ftpPassword = "secret"};
}

struct Servers {
  vz::test::TempDir loggers;
  std::unique_ptr<vz::test::SimulatorProcess> sim;
  vz::test::MailServer mail;
  vz::test::FtpServer ftp{std::vector<vz::test::FtpServer::User>{{"vz", "secret"}}};
};

bool startServers(Servers& s, int days) {
  for (const char* name : {"north", "south", "east"}) {
    vz::GenerateOptions o;
    o.root = s.loggers.file(name);
    o.station = name;
    o.sets = 2;
    o.days = days;
    o.start = vz::systemNow().addDays(1 - o.days);
    std::vector<std::string> written;
    std::string error;
    if (!vz::generateLoggerFiles(o, written, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return false;
    }
  }
  s.sim = std::make_unique<vz::test::SimulatorProcess>(nlohmann::json{
      {"modems", {"auto"}},
      {"loggers",
       {{{"name", "north"}, {"root", s.loggers.file("north")}, {"password", "1234"}, {"tcp", "127.0.0.1:0"}},
        {{"name", "south"}, {"root", s.loggers.file("south")}, {"password", "1234"}, {"serial", "auto"}},
        {{"name", "east"},
         {"root", s.loggers.file("east")},
         {"password", "1234"},
         {"phone", "0612345678"}}}}});
  if (!s.sim->running() || !s.mail.ok() || !s.ftp.ok()) {
    std::fprintf(stderr, "servers did not start: %s%s%s\n", s.sim->error().c_str(), s.mail.error().c_str(),
                 s.ftp.error().c_str());
    return false;
  }
  setenv("VERUZUDIVE_COM2", s.sim->serialPath("south").c_str(), 1);
  setenv("VERUZUDIVE_COM3", s.sim->modemPaths().at(0).c_str(), 1);
  return true;
}

struct RunFigures {
  double longestMs = 0;
  long probes = 0;
  double seconds = 0;
  size_t mails = 0;
  int uploads = 0;
  int exitCode = 0;
  std::string during;
};

// One `veruzudive A` as main() builds it, in this process.
RunFigures oneRun(Servers& s) {
  vz::test::TempDir home;
  home.write("VERuzudive.ini", vz::test::settingsIni({.dataPath = home.file("data") + "/",
                                                      .backupPath = home.file("backup") + "/",
                                                      .repeats = "3",
                                                      .smtpServer = s.mail.address(),
                                                      .smtpFrom = "veruzudive@example.org",
                                                      .smtpSubject = "Counts"}));
  const std::string ftpUrl = s.ftp.address() + "/in";
  std::filesystem::remove_all(s.ftp.home("vz") + "/in");
  std::filesystem::create_directories(s.ftp.home("vz") + "/in");
  home.write("DODuveda.ini",
             vz::test::locationsIni(
                 {location("North", "N1", "3", "", std::to_string(s.sim->tcpPort("north")), 1, ftpUrl),
                  location("South", "S2", "1", "", "", 2, ftpUrl),
                  location("East", "E3", "2", "0612345678", "", 3, ftpUrl)}));
  const size_t mailsBefore = s.mail.mails().size();

  vz::QtHost host;
  vz::AsioLoggerLink link(host);
  vz::CurlMailControl mail;
  vz::CurlTransferControl ftp;
  vz::App app(host, link);
  app.mail = &mail;
  app.ftp = &ftp;
  app.programFolder = home.path();
  app.exeName = "veruzudive";
  app.commandLine = vz::ArgumentText({"A"});
  link.setCancelCheck([&app] { return !app.run.busy; });
  vz::QtWindowShell shell(app, host);
  app.shell = &shell;

  ProbeTarget target(app.run);
  std::atomic<bool> probing{true};
  std::thread prober([&] {
    while (probing) {
      QCoreApplication::postEvent(&target, new ProbeEvent);
      std::this_thread::sleep_for(kProbeEvery);
    }
  });

  const auto start = Clock::now();
  vz::Main(app);
  if (!host.ending()) {
    host.setEndsEventLoop(true);
    QApplication::exec();
  }
  RunFigures f;
  f.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  probing = false;
  prober.join();
  QCoreApplication::removePostedEvents(&target);
  f.longestMs = std::chrono::duration<double, std::milli>(target.longest).count();
  f.probes = target.handled;
  f.during = target.during;
  f.mails = s.mail.mails().size() - mailsBefore;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(s.ftp.home("vz") + "/in", ec))
    f.uploads += e.is_regular_file();
  f.exitCode = host.exitCode();
  return f;
}

void printSpread(const char* label, std::vector<double> v, const char* unit) {
  std::sort(v.begin(), v.end());
  std::printf("  %s: %.1f / %.1f / %.1f %s\n", label, v.front(), v[v.size() / 2], v.back(), unit);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
  QApplication qapp(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));
  Servers servers;
  if (!startServers(servers, 3)) return 1;
  std::vector<double> longest, seconds;
  for (int r = 1; r <= runs; ++r) {
    const RunFigures f = oneRun(servers);
    std::printf(
        "run %d: exit %d, longest stretch without handling events %.1f ms (%ld probes while busy), "
        "run %.1f s, %zu mails, %d uploads; the longest while %s\n",
        r, f.exitCode, f.longestMs, f.probes, f.seconds, f.mails, f.uploads, f.during.c_str());
    std::fflush(stdout);
    longest.push_back(f.longestMs);
    seconds.push_back(f.seconds);
  }
  std::printf("%d runs, min / median / max:\n", runs);
  printSpread("longest stretch without handling events", longest, "ms");
  printSpread("run time", seconds, "s");
  return 0;
}
