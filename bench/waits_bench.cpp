// The waits the program makes on purpose in a run over N TCP locations with three count
// files each (the same run as bench/program_run.py): the pause between locations, the wait
// after the copy, the pause before each reply and the pauses around connect and clock. The
// run goes through the program's own run code against the logger simulator; the host only
// adds up what it is asked to wait (on a virtual clock), so the figures are counts, not
// timings, and the same on every machine.
//
//   build/bench/waits_bench [LOCATIONS]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Generator.h"
#include "base/App.h"
#include "config/SettingsFile.h"
#include "session/link/AsioLoggerLink.h"
#include "support/ConfigFiles.h"
#include "support/FakeHost.h"
#include "support/SimulatorProcess.h"
#include "support/TempDir.h"
#include "ui/MainWindow.h"

namespace {

// Notes every wait by the time asked for.
class WaitTally : public vz::test::FakeHost {
 public:
  std::map<double, int> waits;
  void wait(double seconds, const std::function<bool()>& stop) override {
    ++waits[seconds];
    FakeHost::wait(seconds, stop);
  }
};

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 8;
  vz::test::TempDir loggers;
  nlohmann::json config = {{"loggers", nlohmann::json::array()}};
  for (int nr = 1; nr <= count; ++nr) {
    const std::string name = "l" + std::to_string(nr);
    vz::GenerateOptions o;
    o.root = loggers.file(name);
    o.station = std::to_string(nr);
    o.sets = 2;
    o.days = 3;
    o.start = vz::systemNow().addDays(1 - o.days);
    std::vector<std::string> written;
    std::string error;
    if (!vz::generateLoggerFiles(o, written, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    config["loggers"].push_back({{"name", name}, {"root", o.root}, {"tcp", "127.0.0.1:0"}});
  }
  vz::test::SimulatorProcess sim(config);
  if (!sim.running()) {
    std::fprintf(stderr, "simulator: %s\n", sim.error().c_str());
    return 1;
  }

  vz::test::TempDir home;
  home.write("VERuzudive.ini", vz::test::settingsIni({.dataFolder = home.file("data") + "/",
                                                      .backupPath = home.file("backup") + "/",
                                                      .repeats = "3",
                                                      .redials = "2"}));
  std::vector<vz::test::LocationSpec> locations;
  for (int nr = 1; nr <= count; ++nr) {
    const std::string name = "l" + std::to_string(nr);
    locations.push_back({.name = "Location " + std::to_string(nr),
                         .code = "L" + std::to_string(nr),
                         .linkType = "3",
                         .port = std::to_string(sim.tcpPort(name)),
                         .setClock = "Yes",
                         .autoStart = "Yes",
                         .selecteren = "Yes",
                         .subfolder = name,
                         .password = "",
                         .sensorSets = "2"});
  }
  home.write("DODuveda.ini", vz::test::locationsIni(locations));

  WaitTally host;
  host.clock = vz::systemNow();
  vz::AsioLoggerLink link(host);
  vz::App app(host, link);
  app.programFolder = home.path();
  vz::readSettings(app);
  vz::MainWindow window(app);
  window.load();
  window.activate();
  window.startOrStop();

  int done = 0;
  for (int r = 1; r <= window.locationList.rowCount(); ++r) done += window.locationList.cell(r, 8) == "V";
  std::printf("%d TCP locations, %d done; waits asked for over the whole run:\n", count, done);
  double total = 0;
  for (const auto& [seconds, times] : host.waits) {
    std::printf("  %5.2f s x %5d = %8.2f s  (%.2f s per location)\n", seconds, times, seconds * times,
                seconds * times / count);
    total += seconds * times;
  }
  std::printf("  total %.2f s, %.2f s per location\n", total, total / count);
  return done == count ? 0 : 1;
}
