// The collection history at fleet size: 512 locations with a year of daily sessions of three
// files each. Times the overview, one location's chart data, opening the file for a run and
// recording one session. With VZ_HISTORY_KEEP=<file> the generated history is copied there.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "history/HistoryDb.h"
#include "history/HistoryQueries.h"
#include "history/Sqlite.h"
#include "support/TempDir.h"

namespace vz {
namespace {

constexpr int kLocations = 512;
constexpr int kDays = 365;
constexpr int64_t kDayMs = 24LL * 3600 * 1000;
constexpr int64_t kToday = 20800;

std::string codeOf(int location) {
  char code[8];
  std::snprintf(code, sizeof code, "L%03d", location);
  return code;
}

SessionRecord sessionOf(int location, int64_t day) {
  SessionRecord s;
  s.code = codeOf(location);
  s.name = "Location " + s.code;
  s.startMs = day * kDayMs + (location % 60) * 60 * 1000;
  s.endMs = s.startMs + 45 * 1000;
  s.linkKind = "gsm";
  const int roll = static_cast<int>((day * 7 + location * 13) % 50);
  s.result = roll == 0   ? SessionResult::Failed
             : roll == 1 ? SessionResult::PartlyServed
                         : SessionResult::Served;
  if (s.result != SessionResult::Served) s.reason = "No response on receive time from Datalogger!";
  s.clockOffsetSeconds = location % 7 - 3;
  if (s.result == SessionResult::Failed) return s;
  for (int k = 0; k < 3; ++k) {
    StoredFileRecord f;
    f.storedName = "DF" + std::to_string(day - k) + "." + s.code;
    f.listedName = "D" + std::to_string(day - k) + ".PTM";
    f.size = 9000;
    f.day = day - k;
    f.zeroCount = roll == 2;
    f.ci = 1000 + location;
    f.co = 900 + location;
    f.tr = 96;
    s.files.push_back(f);
  }
  s.filesListed = s.filesStored = 3;
  s.bytesReceived = 27000;
  return s;
}

// The generated history, made once for every benchmark of this program.
struct Fleet {
  test::TempDir dir;
  std::string path = dir.file("history.sqlite");
  std::unique_ptr<HistoryDb> db;
  std::vector<OverviewLocation> list;

  Fleet() {
    std::string setAside;
    db = HistoryDb::openForWriting(path, "bench", setAside);
    SqliteTransaction t(db->database());
    for (int l = 1; l <= kLocations; ++l) {
      for (int64_t d = kToday - kDays + 1; d <= kToday; ++d) db->insert(sessionOf(l, d));
      list.push_back({codeOf(l), "Location " + codeOf(l), std::nullopt});
    }
    t.commit();
    db->database().exec("PRAGMA wal_checkpoint(TRUNCATE)");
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
    const std::string code = codeOf(1 + l++ % kLocations);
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
    f.db->record(sessionOf(1 + static_cast<int>(day % kLocations), day));
    ++day;
  }
}
BENCHMARK(BM_RecordSession)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vz

BENCHMARK_MAIN();
