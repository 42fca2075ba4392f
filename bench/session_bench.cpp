// One session fetching 30 files of 50 kB from the logger simulator over TCP.
//
// BM_SessionVirtualClock: the program's own waits cost nothing (the fake host's clock),
// so wall and CPU time are what the session itself spends per MB.
// BM_SessionRealClock: the same session on the real clock; the host adds up every wait
// the program made, and the counters show how much the session adds on top of them.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "base/App.h"
#include "platform/Host.h"
#include "session/SessionDriver.h"
#include "session/link/AsioLoggerLink.h"
#include "support/FakeHost.h"
#include "support/SimulatorProcess.h"
#include "support/TempDir.h"

namespace {

constexpr int kFiles = 30;
constexpr size_t kFileSize = 50 * 1000;

// A TREND MONITOR count file of about `size` bytes.
std::string countFile(int day, size_t size) {
  std::string s = std::string("\"12\",\"TREND\",\"MONITOR\",\"V2\",\"") + (day < 10 ? "0" : "") +
                  std::to_string(day) + "-11-26\"\r\nh1\r\nh2\r\nh3\r\n";
  for (int minute = 0; s.size() + 40 < size; minute += 15)
    s += std::to_string(minute / 60 % 24) + ":" + std::to_string(minute % 60) + ",12,7,3,0,25,19,4,8\r\n";
  s.resize(size, ' ');
  return s;
}

struct Logger {
  vz::test::TempDir root;
  std::unique_ptr<vz::test::SimulatorProcess> sim;
  Logger() {
    for (int i = 1; i <= kFiles; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "VRQ_DATA/D11%02d.PTM", i);
      root.write(name, countFile(i, kFileSize));
    }
    sim = std::make_unique<vz::test::SimulatorProcess>(
        nlohmann::json{{"journal", root.file("journal.jsonl")},
                       {"loggers", {{{"name", "bench"}, {"root", root.path()}, {"tcp", "127.0.0.1:0"}}}}});
  }
};

Logger& logger() {
  static Logger l;
  return l;
}

// The desktop on the real clock: waits sleep (processing nothing, there is no window)
// and are added up.
class RealClockHost : public vz::Host {
 public:
  double waitedSeconds = 0;
  vz::DateTime now() override { return vz::systemNow(); }
  void processEvents() override {}
  void wait(double seconds, const std::function<bool()>&) override {
    waitedSeconds += seconds;
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  }
  void waitBlocking(double seconds) override { wait(seconds, {}); }
  vz::MsgAnswer messageBox(const std::string&, vz::MsgButtons, vz::MsgIcon, const std::string&) override {
    return vz::MsgAnswer::Ok;
  }
  void beep() override {}
  void setBusyPointer(bool) override {}
  void showModal(vz::ModalWindow&) override {}
  void endProgram(int) override {}
  bool ending() const override { return false; }
};

// One session for one location; false when it did not store every file.
bool session(vz::Host& host, const std::string& folder) {
  vz::AsioLoggerLink link(host);
  vz::App app(host, link);
  app.programFolder = folder;
  app.settings.DataPath = folder + "/data";
  app.settings.BackupDataPath = folder + "/backup";
  app.settings.Language = "UK";
  app.settings.AantalHerhaal = 1;
  app.AutoMode = true;
  app.run.busy = true;
  std::filesystem::create_directories(app.settings.DataPath);
  vz::LocationRecord& l = app.location(1);
  l.naam = "Bench";
  l.locatiecode = "012";
  l.verbinding = vz::LinkType::Lan;
  l.IPnummer = "127.0.0.1";
  l.Poortnummer = std::to_string(logger().sim->tcpPort("bench"));
  l.subpath = "bench";
  l.tijdsync = vz::YesNo::No;
  app.LocationCount = 1;
  app.run.listLocations(1);
  vz::StartConnect(app, 1);
  return !app.LocationError && app.FilesOk == kFiles;
}

double peakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

constexpr double kMb = kFiles * kFileSize / 1e6;

void BM_SessionVirtualClock(benchmark::State& state) {
  if (!logger().sim->running()) {
    state.SkipWithError(logger().sim->error().c_str());
    return;
  }
  vz::test::TempDir dir;
  for (auto _ : state) {
    vz::test::FakeHost host;
    if (!session(host, dir.path())) {
      state.SkipWithError("the session did not store every file");
      return;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFiles * kFileSize));
  state.counters["MB_per_session"] = kMb;
  state.counters["peak_rss_MB"] = peakRssMb();
}
BENCHMARK(BM_SessionVirtualClock)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SessionRealClock(benchmark::State& state) {
  if (!logger().sim->running()) {
    state.SkipWithError(logger().sim->error().c_str());
    return;
  }
  vz::test::TempDir dir;
  double wall = 0;
  double waits = 0;
  for (auto _ : state) {
    RealClockHost host;
    const auto start = std::chrono::steady_clock::now();
    if (!session(host, dir.path())) {
      state.SkipWithError("the session did not store every file");
      return;
    }
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    waits += host.waitedSeconds;
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["wall_s"] = wall / n;
  state.counters["own_waits_s"] = waits / n;
  state.counters["added_pct"] = 100.0 * (wall - waits) / waits;
}
BENCHMARK(BM_SessionRealClock)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
