// The status site and the metrics file at fleet size: 512 locations with a year of daily
// sessions. Times the whole site with the metrics (the end of a run), and what one location
// adds to a run (index.html, status.json and its own page) beside recording its session.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "FleetHistory.h"
#include "base/App.h"
#include "history/HistoryDb.h"
#include "history/SessionRecording.h"
#include "status/StatusOutputs.h"
#include "support/FakeHost.h"
#include "support/NullLink.h"
#include "support/TempDir.h"

namespace vz {
namespace {

constexpr int kLocations = bench::kFleetLocations;

// The program folder: the fleet's list and its history, the site and metrics switched on.
struct Folder {
  test::TempDir dir;
  test::FakeHost host;
  test::NullLink link;
  App app{host, link};
  int64_t today = host.clock.dayNumber();

  Folder() {
    bench::writeFleetHistory(dir.file(HistoryDb::kFileName), today);
    app.programFolder = dir.path();
    app.autoMode = true;
    app.settings.language = "UK";
    app.settings.staleDays = 2;
    app.settings.metricsFolder = dir.path();
    app.locationCount = kLocations;
    for (int l = 1; l <= kLocations; ++l) {
      app.location(l).name = bench::fleetName(l);
      app.location(l).locationCode = bench::fleetCode(l);
    }
    app.run.listLocations(kLocations);
    openHistory(app);
  }
};

Folder& folder() {
  static Folder f;
  return f;
}

// The end of a run: every row read anew (0, as with lines), or the rows the run's locations
// kept (1), after one more location's session and its pages (not timed).
void BM_SiteAndMetricsAfterRun(benchmark::State& state) {
  Folder& f = folder();
  f.app.settings.statusFolder = "status";
  StatusAfterLocations site;
  site.write(f.app, kLocations);
  int64_t day = f.today + 1;
  int l = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const int nr = 1 + l++ % kLocations;
    f.app.history->record(bench::fleetSession(nr, day));
    site.write(f.app, nr);
    if (l % kLocations == 0) ++day;
    state.ResumeTiming();
    WriteStatusAfterRun(f.app, {f.host.clock.epochMs() - 3600 * 1000, kLocations},
                        state.range(0) ? &site : nullptr);
  }
}
BENCHMARK(BM_SiteAndMetricsAfterRun)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Per location, with the site on and off: the session recorded, then the site's share.
void BM_LocationRecorded(benchmark::State& state) {
  Folder& f = folder();
  f.app.settings.statusFolder = state.range(0) ? "status" : "";
  // The run's first location reads every row; the others are timed.
  StatusAfterLocations site;
  site.write(f.app, kLocations);
  int64_t day = f.today + 1;
  int l = 0;
  for (auto _ : state) {
    const int nr = 1 + l++ % kLocations;
    f.app.history->record(bench::fleetSession(nr, day));
    site.write(f.app, nr);
    if (l % kLocations == 0) ++day;
  }
}
BENCHMARK(BM_LocationRecorded)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vz

BENCHMARK_MAIN();
