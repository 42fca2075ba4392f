/*
 * Builds a fleet history that is the same on every run: each session record comes only from its
 * location number and day number. writeFleetHistory inserts the sessions of every location for the
 * kFleetDays days ending on `today`, all in one transaction.
 */
#include "FleetHistory.h"

#include <cstdio>

#include "history/Sqlite.h"

namespace vz::bench {

namespace {
constexpr int64_t kDayMs = 24LL * 3600 * 1000;
}

std::string fleetCode(int location) {
  char code[8];
  // Pads to three digits, so location 7 gives "L007".
  std::snprintf(code, sizeof code, "L%03d", location);
  return code;
}

std::string fleetName(int location) {
  return "Location " + fleetCode(location);
}

SessionRecord fleetSession(int location, int64_t day) {
  SessionRecord s;
  s.code = fleetCode(location);
  s.name = fleetName(location);
  // Each location starts at minute location % 60 of the day, so location 61 starts at minute 1.
  s.startMs = day * kDayMs + (location % 60) * 60 * 1000;
  s.endMs = s.startMs + 45 * 1000;
  s.linkKind = "gsm";
  // roll runs from 0 to 49. For day 20800 and location 1, 145613 % 50 gives 13, which is Served.
  const int roll = static_cast<int>((day * 7 + location * 13) % 50);
  s.result = roll == 0   ? SessionResult::Failed
             : roll == 1 ? SessionResult::PartlyServed
                         : SessionResult::Served;
  if (s.result != SessionResult::Served) s.reason = "No response on receive time from Datalogger!";
  s.clockOffsetSeconds = location % 7 - 3;
  // Failed sessions carry no files and keep their default counts.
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

std::vector<OverviewLocation> fleetLocations() {
  std::vector<OverviewLocation> list;
  for (int l = 1; l <= kFleetLocations; ++l) list.push_back({fleetCode(l), fleetName(l), std::nullopt});
  return list;
}

std::unique_ptr<HistoryDb> writeFleetHistory(const std::string& path, int64_t today) {
  std::string setAside;
  auto db = HistoryDb::openForWriting(path, "bench", setAside);
  SqliteTransaction t(db->database());
  for (int l = 1; l <= kFleetLocations; ++l)
    for (int64_t d = today - kFleetDays + 1; d <= today; ++d) db->insert(fleetSession(l, d));
  t.commit();
  // Moves the write-ahead log into the main file and empties the log.
  db->database().exec("PRAGMA wal_checkpoint(TRUNCATE)");
  return db;
}

}  // namespace vz::bench
