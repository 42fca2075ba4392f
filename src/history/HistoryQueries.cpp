#include "history/HistoryQueries.h"

#include <algorithm>

#include "history/HistoryDb.h"

namespace vz {

namespace {

constexpr int64_t kDayMs = 24LL * 3600 * 1000;
constexpr int kMisdatedShown = 5;

// A stored file's day is taken as a data day only when it is no later than the day after
// its collection (a logger clock a little ahead) and, for files of later collections, no
// earlier than the location's first collection (or its seed): the first call fetches what
// the logger held before it. Days are day numbers, times local milliseconds, so a
// collection's day is its start divided by a day. The files come first in the join, so
// their day index gives them newest first and the newest data day is found at the top.
constexpr const char* kFileDates =
    "WITH first AS (SELECT min(start_ms) AS ms, min(start_ms) / 86400000 AS day FROM sessions WHERE code = "
    "?1), "
    "seed AS (SELECT seeded_day AS day FROM locations WHERE code = ?1), "
    "dated AS (SELECT f.id, f.stored_name, f.day, s.start_ms, "
    "(f.day <= s.start_ms / 86400000 + 1 AND (s.start_ms = first.ms OR "
    "f.day >= min(first.day, coalesce((SELECT day FROM seed), first.day)))) AS plausible "
    "FROM stored_files f JOIN sessions s ON s.id = f.session_id CROSS JOIN first "
    "WHERE f.code = ?1 AND f.day IS NOT NULL) ";

// The statements of the overview, prepared once for all its rows.
struct OverviewStatements {
  explicit OverviewStatements(SqliteDatabase& db)
      : last(db,
             "SELECT result, reason, files_stored, bytes_received, mail_failed, upload_failed, retry_round "
             "FROM sessions "
             "WHERE code = ? "
             "ORDER BY start_ms DESC LIMIT 1"),
        contact(db, "SELECT max(end_ms) FROM sessions WHERE code = ? AND reached = 1"),
        dataDay(db,
                std::string(kFileDates) + "SELECT day FROM dated WHERE plausible ORDER BY day DESC LIMIT 1"),
        misdated(db, std::string(kFileDates) +
                         "SELECT stored_name, day, start_ms FROM dated WHERE NOT plausible "
                         "ORDER BY start_ms DESC, id DESC"),
        known(db, "SELECT seeded_day FROM locations WHERE code = ?"),
        rate(db, "SELECT count(*), sum(result = 'served') FROM sessions WHERE code = ? AND start_ms >= ?"),
        // A file fetched again (remote delete off) is stored over itself: the same name and
        // size is the same content, and its alarm counts once.
        alarms(db,
               "SELECT count(*) FROM (SELECT DISTINCT stored_name, size FROM stored_files "
               "WHERE code = ? AND day >= ? AND zero_count = 1)") {}
  SqliteStatement last, contact, dataDay, misdated, known, rate, alarms;
};

void fillFromHistory(OverviewStatements& q, LocationHealth& row, const OverviewLocation& loc, int64_t today,
                     int64_t nowMs) {
  q.known.bind(1, loc.code);
  const bool known = q.known.step();
  const std::optional<int64_t> seeded = known ? q.known.maybeInteger(0) : std::nullopt;
  q.known.reset();
  if (!known) return;
  row.lastDataDay = seeded;

  q.last.bind(1, loc.code);
  if (q.last.step()) {
    row.lastResult = resultFromWord(q.last.text(0));
    row.lastReason = q.last.text(1);
    row.lastFiles = static_cast<int>(q.last.integer(2));
    row.lastBytes = q.last.integer(3);
    row.lastMailFailed = q.last.integer(4) != 0;
    row.lastUploadFailed = q.last.integer(5) != 0;
    row.lastRetryRound = static_cast<int>(q.last.integer(6));
  }
  q.last.reset();

  q.contact.bind(1, loc.code);
  if (q.contact.step()) row.lastContactMs = q.contact.maybeInteger(0);
  q.contact.reset();

  q.dataDay.bind(1, loc.code);
  if (q.dataDay.step()) {
    const std::optional<int64_t> stored = q.dataDay.maybeInteger(0);
    if (stored && (!row.lastDataDay || *stored > *row.lastDataDay)) row.lastDataDay = stored;
  }
  q.dataDay.reset();

  q.misdated.bind(1, loc.code);
  while (q.misdated.step()) {
    if (row.misdatedCount++ < kMisdatedShown)
      row.misdated.push_back({q.misdated.text(0), q.misdated.integer(1), q.misdated.integer(2)});
  }
  q.misdated.reset();

  q.rate.bind(1, loc.code).bind(2, nowMs - 30 * kDayMs);
  if (q.rate.step() && q.rate.integer(0) > 0)
    row.successRate30 = static_cast<double>(q.rate.integer(1)) / static_cast<double>(q.rate.integer(0));
  q.rate.reset();

  q.alarms.bind(1, loc.code).bind(2, today - 6);
  if (q.alarms.step()) row.zeroAlarms7 = static_cast<int>(q.alarms.integer(0));
  q.alarms.reset();
}

}  // namespace

std::vector<LocationHealth> overviewRows(HistoryDb* db, const std::vector<OverviewLocation>& locations,
                                         int staleDays, int64_t today, int64_t nowMs) {
  std::optional<OverviewStatements> q;
  if (db) q.emplace(db->database());
  std::vector<LocationHealth> rows;
  rows.reserve(locations.size());
  for (const OverviewLocation& loc : locations) {
    LocationHealth row;
    row.code = loc.code;
    row.name = loc.name;
    row.lastDataDay = loc.diskDay;
    if (q) fillFromHistory(*q, row, loc, today, nowMs);
    if (row.lastDataDay) row.daysWithoutData = std::max<int64_t>(0, today - *row.lastDataDay);
    row.stale = isStale(row.daysWithoutData, staleDays);
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<DayTotals> dayTotals(HistoryDb& db, const std::string& code, int64_t today, int days) {
  std::vector<DayTotals> result;
  if (days <= 0) return result;
  const int64_t first = today - days + 1;
  for (int64_t d = first; d <= today; ++d) result.push_back(DayTotals{d, {}, {}, false});
  SqliteStatement q(db.database(),
                    "SELECT day, sum(ci), sum(co), max(zero_count) FROM stored_files WHERE id IN "
                    "(SELECT max(id) FROM stored_files WHERE code = ?1 AND day BETWEEN ?2 AND ?3 "
                    "GROUP BY day, stored_name) GROUP BY day");
  q.bind(1, code).bind(2, first).bind(3, today);
  while (q.step()) {
    DayTotals& t = result[static_cast<size_t>(q.integer(0) - first)];
    t.ci = q.maybeInteger(1);
    t.co = q.maybeInteger(2);
    t.zeroAlarm = q.integer(3) != 0;
  }
  return result;
}

std::vector<CallMark> lastCalls(HistoryDb& db, const std::string& code, int count) {
  std::vector<CallMark> calls;
  SqliteStatement q(db.database(),
                    "SELECT start_ms, result FROM sessions WHERE code = ? ORDER BY start_ms DESC LIMIT ?");
  q.bind(1, code).bind(2, int64_t{count});
  while (q.step())
    calls.push_back(CallMark{q.integer(0), resultFromWord(q.text(1)).value_or(SessionResult::Failed)});
  std::reverse(calls.begin(), calls.end());
  return calls;
}

}  // namespace vz
