// How long the real window goes without handling its events during a run, drawing
// included: the program's own window, host and event loop (as `veruzudive A` builds them,
// on a display) run over a TCP, a direct-line and a GSM-modem location against the logger
// simulator, with a result mail and an FTP upload per location. A thread posts a stamped
// event to the window's thread every few milliseconds; the longest time one waited to be
// handled while the run was busy is the longest stretch without handling events.
// Every stretch of 30 ms or more is listed with what the window's thread spent it on (an
// event handler, the run's own work, asleep in the event loop), the forced writes to disk
// that finished inside it, and how much of it the thread was ready to run but waited for
// a processor (from /proc, so a stretch the machine's load made is told apart).
// With LINES, the run is over LINES TCP locations (no mail, no upload) with LINES set to
// that many, each location a line process of build/bin/veruzudive-headless: what starting
// the lines costs the window.
//
//   xvfb-run -a build/bench/responsiveness_bench [RUNS [LINES]]
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMetaEnum>
#include <QObject>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Generator.h"
#include "base/App.h"
#include "delivery/CurlMailer.h"
#include "delivery/CurlUploader.h"
#include "gui/services/QtHost.h"
#include "gui/services/QtWindowShell.h"
#include "platform/FileSync.h"
#include "platform/OwnProgram.h"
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

// Where the window's thread spends its time, as a timeline of segments: inside one event
// (its own time, nested events excluded), between events (the run's own work, named by
// the last connection-log line), or asleep in the event loop. Only segments of a
// fifth of a millisecond or more are kept.
constexpr auto kKept = std::chrono::microseconds(200);

struct Segment {
  Clock::time_point from, to;
  std::string what;
};

class TracingApplication : public QApplication {
 public:
  TracingApplication(int& argc, char** argv) : QApplication(argc, argv) {}

  void watchDispatcher() {
    auto* dispatcher = QAbstractEventDispatcher::instance();
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
      close();
      m_idle = true;
    });
    connect(dispatcher, &QAbstractEventDispatcher::awake, this, [this] {
      const auto now = Clock::now();
      if (m_idle && now - m_mark >= kKept) segments.push_back({m_mark, now, "asleep in the event loop"});
      m_mark = now;
      m_idle = false;
    });
  }

  bool notify(QObject* receiver, QEvent* e) override {
    if (QThread::currentThread() != thread()) return QApplication::notify(receiver, e);
    close();
    m_stack.push_back(name(receiver, e));
    const bool result = QApplication::notify(receiver, e);
    close();
    m_stack.pop_back();
    return result;
  }

  const vz::RunModel* run = nullptr;
  std::vector<Segment> segments;

 private:
  static std::string name(QObject* receiver, QEvent* e) {
    const char* type = QMetaEnum::fromType<QEvent::Type>().valueToKey(e->type());
    return std::string(type ? type : "event " + std::to_string(e->type())) + " to " +
           receiver->metaObject()->className();
  }

  void close() {
    const auto now = Clock::now();
    if (m_idle && now - m_mark >= kKept) {
      segments.push_back({m_mark, now, "asleep in the event loop"});
    } else if (!m_idle && now - m_mark >= kKept) {
      std::string what = m_stack.empty() ? std::string("outside events") : m_stack.back();
      if (run && !run->current.log.empty()) what += " | after \"" + run->current.log.back().text + "\"";
      segments.push_back({m_mark, now, what});
    }
    m_mark = now;
    m_idle = false;
  }

  std::vector<std::string> m_stack;
  Clock::time_point m_mark = Clock::now();
  bool m_idle = false;
};

TracingApplication* tracer() {
  return static_cast<TracingApplication*>(QCoreApplication::instance());
}

// The busy time inside [from, to], by what it was spent on, largest first.
std::string breakdown(Clock::time_point from, Clock::time_point to) {
  std::map<std::string, double> spent;
  for (const Segment& seg : tracer()->segments) {
    const auto a = std::max(seg.from, from), b = std::min(seg.to, to);
    if (a < b) spent[seg.what] += std::chrono::duration<double, std::milli>(b - a).count();
  }
  std::vector<std::pair<double, std::string>> order;
  for (const auto& [what, ms] : spent) order.emplace_back(ms, what);
  std::sort(order.rbegin(), order.rend());
  std::string out;
  for (size_t i = 0; i < order.size() && i < 4; ++i) {
    char ms[32];
    std::snprintf(ms, sizeof ms, "\n      %6.1f ms ", order[i].first);
    out += ms + order[i].second;
  }
  return out;
}

// Nanoseconds this thread has so far spent runnable but waiting for a processor: on a
// busy machine a stretch can be the scheduler's, not the program's.
long long waitedForCpu() {
  std::FILE* f = std::fopen("/proc/thread-self/schedstat", "r");
  if (!f) return 0;
  long long running = 0, waiting = 0;
  const int n = std::fscanf(f, "%lld %lld", &running, &waiting);
  std::fclose(f);
  return n == 2 ? waiting : 0;
}

struct CpuWait {
  Clock::time_point at;
  long long waitedNs;
};
std::vector<CpuWait> cpuWaits;

// The counter as the last probe before `at` found it.
long long waitedAt(Clock::time_point at) {
  const auto after = std::upper_bound(cpuWaits.begin(), cpuWaits.end(), at,
                                      [](Clock::time_point t, const CpuWait& w) { return t < w.at; });
  return after == cpuWaits.begin() ? 0 : std::prev(after)->waitedNs;
}

double cpuWaitMs(Clock::time_point from, Clock::time_point to) {
  long long before = 0, after = 0;
  for (const CpuWait& w : cpuWaits) {
    if (w.at <= from) before = w.waitedNs;
    if (w.at <= to) after = w.waitedNs;
  }
  return static_cast<double>(after - before) / 1e6;
}

constexpr auto kNoted = std::chrono::milliseconds(30);

// A stretch worth a closer look: when it began and ended, and what the run was doing.
struct Stretch {
  Clock::time_point from, to;
  std::string during;
};

// Takes the probes on the window's thread; counts only while the run goes on, and notes
// what the run was doing when a probe waited long.
class ProbeTarget : public QObject {
 public:
  explicit ProbeTarget(const vz::RunModel& run) : m_run(run) {}
  bool event(QEvent* e) override {
    if (e->type() != ProbeEvent::kind()) return QObject::event(e);
    cpuWaits.push_back({Clock::now(), waitedForCpu()});
    if (m_run.busy) {
      const auto posted = static_cast<ProbeEvent*>(e)->posted;
      const auto now = Clock::now();
      const auto late = now - posted;
      const std::string what = "location " + std::to_string(m_run.location) + ", file row " +
                               std::to_string(m_run.selectedFile) + ", status \"" + m_run.statusLine + "\"";
      if (late > longest) {
        longest = late;
        during = what;
      }
      const auto own = late - std::chrono::nanoseconds(cpuWaits.back().waitedNs - waitedAt(posted));
      if (own > longestOwn) longestOwn = own;
      if (late >= kNoted) {
        if (!noted.empty() && noted.back().to > posted)
          noted.back().to = now;
        else
          noted.push_back({posted, now, what});
      }
      ++handled;
    }
    return true;
  }
  Clock::duration longest{};
  Clock::duration longestOwn{};  // less the time the thread waited for a processor
  std::string during;
  std::vector<Stretch> noted;
  long handled = 0;

 private:
  const vz::RunModel& m_run;
};

vz::test::LocationSpec location(const std::string& name, const std::string& code, const std::string& linkType,
                                const std::string& phone, const std::string& port, int comport,
                                const std::string& ftpUrl) {
  return {.name = name,
          .code = code,
          .linkType = linkType,
          .port = port,
          .telefoon = phone,
          .comport = comport,
          .setClock = "Yes",
          .autoStart = "Yes",
          .selecteren = "Yes",
          .subfolder = code,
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
  int lines = 0;  // TCP loggers t1 .. tLINES for a run over several lines
};

std::string tcpName(int k) {
  return "t" + std::to_string(k);
}

bool startServers(Servers& s, int days) {
  std::vector<std::string> names{"north", "south", "east"};
  for (int k = 1; k <= s.lines; ++k) names.push_back(tcpName(k));
  for (const std::string& name : names) {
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
  nlohmann::json loggers{
      {{"name", "north"}, {"root", s.loggers.file("north")}, {"password", "1234"}, {"tcp", "127.0.0.1:0"}},
      {{"name", "south"}, {"root", s.loggers.file("south")}, {"password", "1234"}, {"serial", "auto"}},
      {{"name", "east"}, {"root", s.loggers.file("east")}, {"password", "1234"}, {"phone", "0612345678"}}};
  for (int k = 1; k <= s.lines; ++k)
    loggers.push_back({{"name", tcpName(k)},
                       {"root", s.loggers.file(tcpName(k))},
                       {"password", "1234"},
                       {"tcp", "127.0.0.1:0"}});
  s.sim = std::make_unique<vz::test::SimulatorProcess>(
      nlohmann::json{{"modems", {"auto"}}, {"loggers", loggers}});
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
  double longestOwnMs = 0;
  long probes = 0;
  double seconds = 0;
  size_t mails = 0;
  int uploads = 0;
  int exitCode = 0;
  std::string during;
  std::vector<std::string> stretches;
};

struct SyncSeen {
  Clock::time_point at;
  std::string path;
};

// A noted stretch as one line, with the forced writes to disk that finished inside it.
std::string describe(const Stretch& s, const std::vector<SyncSeen>& syncs) {
  auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  char head[64];
  std::snprintf(head, sizeof head, "%.1f ms", ms(s.to - s.from));
  char cpu[64];
  std::snprintf(cpu, sizeof cpu, " (%.1f ms of it waiting for a processor)", cpuWaitMs(s.from, s.to));
  std::string line = std::string(head) + cpu + " while " + s.during + "; syncs done at";
  int n = 0;
  for (const SyncSeen& sync : syncs) {
    if (sync.at < s.from || sync.at > s.to) continue;
    char at[32];
    std::snprintf(at, sizeof at, " +%.1f", ms(sync.at - s.from));
    line += at + std::string(" ") + std::filesystem::path(sync.path).filename().string();
    ++n;
  }
  if (n == 0) line += " (none)";
  return line + breakdown(s.from, s.to);
}

// One `veruzudive A` as main() builds it, in this process.
RunFigures oneRun(Servers& s) {
  vz::test::TempDir home;
  home.write("VERuzudive.ini", vz::test::settingsIni({.dataFolder = home.file("data") + "/",
                                                      .backupPath = home.file("backup") + "/",
                                                      .repeats = "3",
                                                      .smtpServer = s.mail.address(),
                                                      .mailFrom = "veruzudive@example.org",
                                                      .mailSubject = "Counts"}) +
                                   (s.lines > 0 ? "LINES=" + std::to_string(s.lines) + "\r\n" : ""));
  const std::string ftpUrl = s.ftp.address() + "/in";
  std::filesystem::remove_all(s.ftp.home("vz") + "/in");
  std::filesystem::create_directories(s.ftp.home("vz") + "/in");
  std::vector<vz::test::LocationSpec> locations;
  if (s.lines > 0) {
    for (int k = 1; k <= s.lines; ++k) {
      auto loc = location("Tcp" + std::to_string(k), "T" + std::to_string(k), "3", "",
                          std::to_string(s.sim->tcpPort(tcpName(k))), 1, "");
      loc.email1.clear();
      loc.ftpActive = "0";
      locations.push_back(loc);
    }
  } else {
    locations = {location("North", "N1", "3", "", std::to_string(s.sim->tcpPort("north")), 1, ftpUrl),
                 location("South", "S2", "1", "", "", 2, ftpUrl),
                 location("East", "E3", "2", "0612345678", "", 3, ftpUrl)};
  }
  home.write("DODuveda.ini", vz::test::locationsIni(locations));
  const size_t mailsBefore = s.mail.mails().size();

  vz::QtHost host;
  vz::AsioLoggerLink link(host);
  vz::CurlMailer mail;
  vz::CurlUploader ftp;
  vz::App app(host, link);
  app.mailer = &mail;
  app.uploader = &ftp;
  app.programFolder = home.path();
  // The line processes find the program folder as the program does.
  setenv("VERUZUDIVE_HOME", home.path().c_str(), 1);
  app.exeName = "veruzudive";
  app.lineProgram =
      (std::filesystem::path(vz::ownExecutable()).parent_path().parent_path() / "bin" / "veruzudive-headless")
          .string();
  app.commandLine = vz::ArgumentText({"A"});
  link.setCancelCheck([&app] { return !app.run.busy; });
  vz::QtWindowShell shell(app, host);
  app.shell = &shell;

  ProbeTarget target(app.run);
  tracer()->run = &app.run;
  tracer()->segments.clear();
  cpuWaits.clear();
  std::vector<SyncSeen> syncs;
  vz::setSyncObserver([&syncs](const std::string& path) { syncs.push_back({Clock::now(), path}); });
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
  tracer()->run = nullptr;
  prober.join();
  QCoreApplication::removePostedEvents(&target);
  f.longestMs = std::chrono::duration<double, std::milli>(target.longest).count();
  f.longestOwnMs = std::chrono::duration<double, std::milli>(target.longestOwn).count();
  f.probes = target.handled;
  f.during = target.during;
  vz::setSyncObserver({});
  for (const Stretch& noted : target.noted) f.stretches.push_back(describe(noted, syncs));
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
  const int lines = argc > 2 ? std::clamp(std::atoi(argv[2]), 0, 64) : 0;
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
  TracingApplication qapp(argc, argv);
  qapp.watchDispatcher();
  QApplication::setQuitOnLastWindowClosed(false);
  std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));
  Servers servers;
  servers.lines = lines;
  if (!startServers(servers, 3)) return 1;
  std::vector<double> longest, longestOwn, seconds;
  for (int r = 1; r <= runs; ++r) {
    const RunFigures f = oneRun(servers);
    std::printf(
        "run %d: exit %d, longest stretch without handling events %.1f ms (%.1f ms less waits for a "
        "processor; %ld probes while busy), run %.1f s, %zu mails, %d uploads; the longest while %s\n",
        r, f.exitCode, f.longestMs, f.longestOwnMs, f.probes, f.seconds, f.mails, f.uploads,
        f.during.c_str());
    for (const std::string& s : f.stretches) std::printf("  stretch %s\n", s.c_str());
    std::fflush(stdout);
    longest.push_back(f.longestMs);
    longestOwn.push_back(f.longestOwnMs);
    seconds.push_back(f.seconds);
  }
  std::printf("%d runs, min / median / max:\n", runs);
  printSpread("longest stretch without handling events", longest, "ms");
  printSpread("the same less the window thread's waits for a processor", longestOwn, "ms");
  printSpread("run time", seconds, "s");
  return 0;
}
