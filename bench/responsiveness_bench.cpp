// How long the window goes without handling its events during a run: a run over a TCP,
// a direct-line and a GSM-modem location against the logger simulator, with a result
// mail and an FTP upload per location. The host records the longest stretch between two
// points where the window would handle events.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Generator.h"
#include "base/App.h"
#include "config/SettingsFile.h"
#include "delivery/CurlMailControl.h"
#include "delivery/CurlTransferControl.h"
#include "platform/Host.h"
#include "session/link/AsioLoggerLink.h"
#include "support/ConfigFiles.h"
#include "support/FtpServer.h"
#include "support/MailServer.h"
#include "support/SimulatorProcess.h"
#include "support/TempDir.h"
#include "ui/FrmComm.h"

namespace {

using Clock = std::chrono::steady_clock;

// A host on the real clock that measures the longest stretch of program work between
// two points where the window handles its events: processEvents, and every wait (which
// in the program sits in the event loop).
class GapHost : public vz::Host {
 public:
  vz::DateTime now() override { return vz::systemNow(); }
  void processEvents() override { mark(); }
  void wait(double seconds, const std::function<bool()>& stop) override {
    const auto end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    const int64_t day = now().dayNumber();
    mark();
    for (;;) {
      if (m_ending || (stop && stop()) || now().dayNumber() != day || Clock::now() >= end) break;
      // Sleeping here stands for the event loop: events would be handled the moment
      // they came, so the time asleep is no gap.
      std::this_thread::sleep_for(
          std::min<Clock::duration>(std::chrono::milliseconds(5), end - Clock::now()));
      m_last = Clock::now();
      ++m_marks;
    }
  }
  void waitBlocking(double seconds) override {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  }
  vz::MsgAnswer messageBox(const std::string& text, vz::MsgButtons, vz::MsgIcon,
                           const std::string&) override {
    boxes.push_back(text);
    mark();
    return vz::MsgAnswer::Ok;
  }
  void beep() override {}
  void setBusyPointer(bool) override {}
  void showModal(vz::ModalWindow&) override {}
  void endProgram(int) override { m_ending = true; }
  bool ending() const override { return m_ending; }

  void reset() {
    m_longest = Clock::duration::zero();
    m_marks = 0;
    m_last = Clock::now();
  }
  double longestGapMs() const { return std::chrono::duration<double, std::milli>(m_longest).count(); }
  long marks() const { return m_marks; }
  std::vector<std::string> boxes;

 private:
  void mark() {
    const auto t = Clock::now();
    m_longest = std::max(m_longest, t - m_last);
    m_last = t;
    ++m_marks;
  }
  Clock::time_point m_last = Clock::now();
  Clock::duration m_longest{};
  long m_marks = 0;
  bool m_ending = false;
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

void BM_LongestGapDuringARun(benchmark::State& state) {
  vz::test::TempDir loggers;
  for (const char* name : {"north", "south", "east"}) {
    vz::GenerateOptions o;
    o.root = loggers.file(name);
    o.station = name;
    o.sets = 2;
    o.days = static_cast<int>(state.range(0));
    o.start = vz::systemNow().addDays(1 - o.days);
    std::vector<std::string> written;
    std::string error;
    if (!vz::generateLoggerFiles(o, written, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  vz::test::SimulatorProcess sim(nlohmann::json{
      {"modems", {"auto"}},
      {"loggers",
       {{{"name", "north"}, {"root", loggers.file("north")}, {"password", "1234"}, {"tcp", "127.0.0.1:0"}},
        {{"name", "south"}, {"root", loggers.file("south")}, {"password", "1234"}, {"serial", "auto"}},
        {{"name", "east"}, {"root", loggers.file("east")}, {"password", "1234"}, {"phone", "0612345678"}}}}});
  vz::test::MailServer mail;
  vz::test::FtpServer ftp(std::vector<vz::test::FtpServer::User>{{"vz", "secret"}});
  if (!sim.running() || !mail.ok() || !ftp.ok()) {
    state.SkipWithError(("servers did not start: " + sim.error() + mail.error() + ftp.error()).c_str());
    return;
  }
  setenv("VERUZUDIVE_COM2", sim.serialPath("south").c_str(), 1);
  setenv("VERUZUDIVE_COM3", sim.modemPaths().at(0).c_str(), 1);

  for (auto _ : state) {
    vz::test::TempDir home;
    const std::string data = home.file("data") + "/";
    home.write("VERuzudive.ini", vz::test::settingsIni({.dataPath = data,
                                                        .backupPath = home.file("backup") + "/",
                                                        .repeats = "3",
                                                        .smtpServer = mail.address(),
                                                        .smtpFrom = "veruzudive@example.org",
                                                        .smtpSubject = "Counts"}));
    const std::string ftpUrl = ftp.address() + "/in";
    std::filesystem::create_directories(ftp.home("vz") + "/in");
    home.write("DODuveda.ini",
               vz::test::locationsIni(
                   {location("North", "N1", "3", "", std::to_string(sim.tcpPort("north")), 1, ftpUrl),
                    location("South", "S2", "1", "", "", 2, ftpUrl),
                    location("East", "E3", "2", "0612345678", "", 3, ftpUrl)}));

    GapHost host;
    vz::AsioLoggerLink link(host);
    vz::CurlMailControl mailControl;
    vz::CurlTransferControl ftpControl;
    vz::App app(host, link);
    app.mail = &mailControl;
    app.ftp = &ftpControl;
    app.programFolder = home.path();
    vz::ReadConnectINI(app);
    vz::FrmComm window(app);
    window.Form_Load();
    window.Form_Activate();

    host.reset();
    const auto start = Clock::now();
    window.CmdStart_Click();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    int done = 0;
    for (int r = 1; r <= window.LsvLokatie.rowCount(); ++r) done += window.LsvLokatie.cell(r, 8) == "V";
    state.counters["longest_gap_ms"] = host.longestGapMs();
    state.counters["run_s"] = seconds;
    state.counters["event_points"] = static_cast<double>(host.marks());
    state.counters["locations_done"] = done;
    state.counters["mails"] = static_cast<double>(mail.mails().size());
    std::error_code ec;
    int uploads = 0;
    for (const auto& e : std::filesystem::directory_iterator(ftp.home("vz") + "/in", ec))
      uploads += e.is_regular_file();
    state.counters["uploads"] = uploads;
  }
}
BENCHMARK(BM_LongestGapDuringARun)->Arg(3)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
