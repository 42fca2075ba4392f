#include "status/SiteRows.h"

#include <limits>

#include "base/App.h"
#include "history/HistoryDb.h"
#include "history/SessionRecording.h"

namespace vz {

namespace {

constexpr int64_t kDayMs = 24LL * 3600 * 1000;
// The window of the overview's success rate.
constexpr int64_t kRateWindowMs = 30 * kDayMs;
constexpr int64_t kForever = std::numeric_limits<int64_t>::max();

int64_t newestSession(HistoryDb& db) {
  SqliteStatement q(db.database(), "SELECT max(id) FROM sessions");
  return q.step() ? q.maybeInteger(0).value_or(0) : 0;
}

// The last moment the rate read at `nowMs` still holds: until its oldest session leaves the
// window. New sessions are seen apart.
int64_t rateHoldsUntil(SqliteStatement& oldest, const std::string& code, int64_t nowMs) {
  oldest.bind(1, code).bind(2, nowMs - kRateWindowMs);
  const std::optional<int64_t> start = oldest.step() ? oldest.maybeInteger(0) : std::nullopt;
  oldest.reset();
  return start ? *start + kRateWindowMs : kForever;
}

constexpr const char* kOldestInWindow = "SELECT min(start_ms) FROM sessions WHERE code = ? AND start_ms >= ?";

}  // namespace

const std::vector<LocationHealth>& SiteRows::update(const App& app, HistoryDb* db, int nr, int64_t today,
                                                    int64_t nowMs) {
  if (!m_read || db != m_db || today != m_today || nowMs < m_nowMs || app.settings.staleDays != m_staleDays ||
      !sameList(app)) {
    readAll(app, db, today, nowMs);
    return m_rows;
  }
  // A location the history does not know shows its data days on disk, which its turn changed.
  if (nr >= 1 && nr < static_cast<int>(app.locations.size())) {
    const LocationRecord& loc = app.locations[static_cast<size_t>(nr)];
    if (!loc.name.empty() && !db->knows(historyCode(loc))) {
      readAll(app, db, today, nowMs);
      return m_rows;
    }
  }
  m_nowMs = nowMs;
  const std::set<std::string> changed = changedLocations(*db);
  for (size_t k = 0; k < m_rows.size(); ++k)
    if (nowMs > m_rateHoldsUntilMs[k] || changed.count(m_locations[k].code)) readRow(k, *db, today, nowMs);
  return m_rows;
}

void SiteRows::readAll(const App& app, HistoryDb* db, int64_t today, int64_t nowMs) {
  m_db = db;
  m_staleDays = app.settings.staleDays;
  m_today = today;
  m_nowMs = nowMs;
  // Taken first, so a session another line records meanwhile is read again next time.
  m_newestSession = db ? newestSession(*db) : 0;
  m_runSessions.clear();
  m_locations = overviewLocations(app, db);
  m_rows = overviewRows(db, m_locations, m_staleDays, today, nowMs);
  m_rateHoldsUntilMs.assign(m_rows.size(), kForever);
  // Without a history every update reads all again, as there is nothing to tell what changed.
  m_read = db != nullptr;
  if (!db) return;
  SqliteStatement oldest(db->database(), kOldestInWindow);
  for (size_t k = 0; k < m_rows.size(); ++k)
    m_rateHoldsUntilMs[k] = rateHoldsUntil(oldest, m_locations[k].code, nowMs);
}

void SiteRows::readRow(size_t row, HistoryDb& db, int64_t today, int64_t nowMs) {
  m_rows[row] = overviewRows(&db, {m_locations[row]}, m_staleDays, today, nowMs).front();
  SqliteStatement oldest(db.database(), kOldestInWindow);
  m_rateHoldsUntilMs[row] = rateHoldsUntil(oldest, m_locations[row].code, nowMs);
}

std::set<std::string> SiteRows::changedLocations(HistoryDb& db) {
  std::set<std::string> codes;
  SqliteStatement q(db.database(),
                    "SELECT id, code, mail_failed + 2 * upload_failed FROM sessions WHERE id > ?");
  q.bind(1, m_newestSession);
  while (q.step()) {
    const auto [session, added] = m_runSessions.try_emplace(q.integer(0), q.integer(2));
    if (!added && session->second == q.integer(2)) continue;
    session->second = q.integer(2);
    codes.insert(q.text(1));
  }
  return codes;
}

bool SiteRows::sameList(const App& app) const {
  size_t k = 0;
  for (int nr = 1; nr <= app.locationCount && nr < static_cast<int>(app.locations.size()); ++nr) {
    const LocationRecord& loc = app.locations[static_cast<size_t>(nr)];
    if (loc.name.empty()) continue;
    if (k >= m_locations.size() || m_locations[k].name != loc.name || m_locations[k].code != historyCode(loc))
      return false;
    ++k;
  }
  return k == m_locations.size();
}

}  // namespace vz
