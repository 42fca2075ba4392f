// The collection history at fleet size: 512 locations with a year of daily sessions of three
// files each. Times the overview, one location's chart data, opening the file for a run and
// recording one session. With VZ_HISTORY_KEEP=<file> the generated history is copied there.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FleetHistory.h"
#include "history/HistoryDb.h"
#include "history/HistoryQueries.h"
#include "support/TempDir.h"

namespace vz {
namespace {

using bench::fleetCode;
using bench::fleetSession;
constexpr int kLocations = bench::kFleetLocations;
constexpr int64_t kDayMs = 24LL * 3600 * 1000;
constexpr int64_t kToday = 20800;

// The generated history, made once for every benchmark of this program.
struct Fleet {
  test::TempDir dir;
  std::string path = dir.file("history.sqlite");
  std::unique_ptr<HistoryDb> db = bench::writeFleetHistory(path, kToday);
  std::vector<OverviewLocation> list = bench::fleetLocations();

  Fleet() {
    // bench/overview_status.sh times the shipped program's overview on this same history.
    if (const char* keep = std::getenv("VZ_HISTORY_KEEP"))
      std::filesystem::copy_file(path, keep, std::filesystem::copy_options::overwrite_existing);
  }
};

Fleet& fleet() {
  static Fleet f;
  return f;
}

void BM_Overview512(benchmark::State& state) {
  Fleet& f = fleet();
  auto reader = HistoryDb::openForReading(f.path);
  for (auto _ : state) {
    auto rows = overviewRows(reader.get(), f.list, 2, kToday, kToday * kDayMs);
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(BM_Overview512)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LocationChart60(benchmark::State& state) {
  Fleet& f = fleet();
  auto reader = HistoryDb::openForReading(f.path);
  int l = 0;
  for (auto _ : state) {
    const std::string code = fleetCode(1 + l++ % kLocations);
    auto totals = dayTotals(*reader, code, kToday, 60);
    auto calls = lastCalls(*reader, code, 60);
    benchmark::DoNotOptimize(totals.data());
    benchmark::DoNotOptimize(calls.data());
  }
}
BENCHMARK(BM_LocationChart60)->Unit(benchmark::kMillisecond)->UseRealTime();

// Once per run: open, quick check, schema and journal mode.
void BM_OpenForRun(benchmark::State& state) {
  Fleet& f = fleet();
  for (auto _ : state) {
    std::string setAside;
    auto db = HistoryDb::openForWriting(f.path, "bench", setAside);
    benchmark::DoNotOptimize(db.get());
  }
}
BENCHMARK(BM_OpenForRun)->Unit(benchmark::kMillisecond)->UseRealTime();

// Once per location: one transaction with the session and its three files.
void BM_RecordSession(benchmark::State& state) {
  Fleet& f = fleet();
  int64_t day = kToday + 1;
  for (auto _ : state) {
    f.db->record(fleetSession(1 + static_cast<int>(day % kLocations), day));
    ++day;
  }
}
BENCHMARK(BM_RecordSession)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vz

BENCHMARK_MAIN();
