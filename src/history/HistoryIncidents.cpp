/*
 * Keeps stale-location incidents as rows of the history's incidents table, reached through the
 * database the borrowed HistoryDb holds. open inserts a row; current returns the location's newest
 * row unless it is finished. The three marks stamp one time column of a row found by id, all
 * through setTime. The schema allows only one row per code with closed_ms null, so a second open
 * before close fails.
 */
#include "history/HistoryIncidents.h"

#include <string>

#include "history/HistoryDb.h"
#include "platform/DateTime.h"

namespace vz {

std::optional<StaleIncident> HistoryIncidents::current(const std::string& code) {
  // A new incident opens only once the one before has finished, so the newest is the one.
  SqliteStatement q(m_db.database(),
                    "SELECT id, last_data_day, opened_ms, alert_sent_ms, closed_ms, recovery_sent_ms "
                    "FROM incidents WHERE code = ? ORDER BY id DESC LIMIT 1");
  q.bind(1, code);
  if (!q.step()) return std::nullopt;
  StaleIncident i;
  i.id = q.integer(0);
  i.code = code;
  i.lastDataDay = q.maybeInteger(1);
  i.openedMs = q.integer(2);
  i.alertSentMs = q.maybeInteger(3);
  i.closedMs = q.maybeInteger(4);
  i.recoverySentMs = q.maybeInteger(5);
  // When the newest row is finished, no incident is under way, so the caller sees none.
  if (i.finished()) return std::nullopt;
  return i;
}

void HistoryIncidents::open(const std::string& code, std::optional<int64_t> lastDataDay, int64_t nowMs) {
  SqliteStatement q(m_db.database(),
                    "INSERT INTO incidents (code, opened_day, opened_ms, last_data_day) VALUES (?, ?, ?, ?)");
  // opened_day is the local day number of nowMs: the day the location was found stale.
  q.bind(1, code).bind(2, DateTime::fromEpochMs(nowMs).dayNumber()).bind(3, nowMs).bind(4, lastDataDay);
  q.run();
}

void HistoryIncidents::setTime(const char* column, int64_t id, int64_t nowMs) {
  // A column name cannot be bound as a parameter, so it is joined into the text.
  SqliteStatement q(m_db.database(), std::string("UPDATE incidents SET ") + column + " = ? WHERE id = ?");
  q.bind(1, nowMs).bind(2, id);
  q.run();
}

void HistoryIncidents::markAlertSent(int64_t id, int64_t nowMs) {
  setTime("alert_sent_ms", id, nowMs);
}

void HistoryIncidents::close(int64_t id, int64_t nowMs) {
  setTime("closed_ms", id, nowMs);
}

void HistoryIncidents::markRecoverySent(int64_t id, int64_t nowMs) {
  setTime("recovery_sent_ms", id, nowMs);
}

}  // namespace vz
