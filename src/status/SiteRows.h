#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "history/HistoryQueries.h"
#include "history/HistoryRecords.h"

namespace vz {

struct App;
class HistoryDb;

// The overview rows the status site shows, kept between the locations of one run. Reading
// every row from the history takes long at fleet size; between two locations only the rows
// of locations with new sessions change (recorded by this process or by another line's),
// with a session of this run whose deliveries failed after it was recorded, and a row whose
// 30-day success rate moves on with the clock. Those are read again; every row is read
// again when the day, the list, the stale days or the history changed. Rows come out as
// overviewRows gives them at that moment, as long as the run only adds sessions and marks
// their deliveries (old sessions are pruned after it).
class SiteRows {
 public:
  // The rows at `nowMs` after location nr's session (nr names the location whose data may
  // have changed even without a history).
  const std::vector<LocationHealth>& update(const App& app, HistoryDb* db, int nr, int64_t today,
                                            int64_t nowMs);
  // The next update reads every row again: these may have missed a change.
  void forget() { m_read = false; }

 private:
  void readAll(const App& app, HistoryDb* db, int64_t today, int64_t nowMs);
  void readRow(size_t row, HistoryDb& db, int64_t today, int64_t nowMs);
  bool sameList(const App& app) const;
  std::set<std::string> changedLocations(HistoryDb& db);

  HistoryDb* m_db = nullptr;
  int m_staleDays = 0;
  int64_t m_today = 0;
  int64_t m_nowMs = 0;
  int64_t m_newestSession = 0;               // when every row was read
  std::map<int64_t, int64_t> m_runSessions;  // those since, by id: their failed deliveries
  std::vector<OverviewLocation> m_locations;
  std::vector<LocationHealth> m_rows;
  std::vector<int64_t> m_rateHoldsUntilMs;  // per row: the last moment its 30-day rate is as read
  bool m_read = false;
};

}  // namespace vz
