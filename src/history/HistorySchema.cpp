#include "history/HistorySchema.h"

#include "history/Sqlite.h"

namespace vz {

namespace {

// Days are day numbers (days since 1970-01-01, local), times milliseconds since then.
// A location is known by its code, or by its name when it has no code.
constexpr const char* kVersion1 = R"(
CREATE TABLE locations (
  code TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  seeded_day INTEGER            -- newest data day found on disk before the first session
);
CREATE TABLE sessions (
  id INTEGER PRIMARY KEY,
  code TEXT NOT NULL,
  name TEXT NOT NULL,
  start_ms INTEGER NOT NULL,
  end_ms INTEGER NOT NULL,
  link_kind TEXT NOT NULL,
  result TEXT NOT NULL,         -- served, partly, failed, stopped
  reason TEXT NOT NULL,
  reached INTEGER NOT NULL,     -- the logger answered
  files_listed INTEGER NOT NULL,
  files_stored INTEGER NOT NULL,
  files_failed INTEGER NOT NULL,
  bytes_received INTEGER NOT NULL,
  clock_offset_s INTEGER
);
CREATE INDEX sessions_by_location ON sessions (code, start_ms);
CREATE TABLE stored_files (
  id INTEGER PRIMARY KEY,
  session_id INTEGER NOT NULL REFERENCES sessions (id) ON DELETE CASCADE,
  code TEXT NOT NULL,
  stored_name TEXT NOT NULL,
  listed_name TEXT NOT NULL,
  size INTEGER NOT NULL,
  day INTEGER,
  zero_count INTEGER NOT NULL,
  zero_channels TEXT NOT NULL,
  ci INTEGER,
  co INTEGER,
  tr INTEGER
);
CREATE INDEX stored_files_by_day ON stored_files (code, day);
CREATE TABLE incidents (
  id INTEGER PRIMARY KEY,
  code TEXT NOT NULL,
  opened_day INTEGER NOT NULL,  -- the day the location was found stale
  opened_ms INTEGER NOT NULL,
  alert_sent_ms INTEGER,
  recovery_sent_ms INTEGER,
  closed_ms INTEGER             -- data arrived again
);
CREATE UNIQUE INDEX incidents_one_open ON incidents (code) WHERE closed_ms IS NULL;
)";

// An incident remembers the newest data day it was opened with: only data newer than that
// ends it, not a raised setting that makes the location count as fresh.
constexpr const char* kVersion2 = R"(
ALTER TABLE incidents ADD COLUMN last_data_day INTEGER;
)";

// A session's report mail or upload that failed after its files were stored.
constexpr const char* kVersion3 = R"(
ALTER TABLE sessions ADD COLUMN mail_failed INTEGER NOT NULL DEFAULT 0;
ALTER TABLE sessions ADD COLUMN upload_failed INTEGER NOT NULL DEFAULT 0;
)";

// The retry round a session was called in; 0: the run's main pass.
constexpr const char* kVersion4 = R"(
ALTER TABLE sessions ADD COLUMN retry_round INTEGER NOT NULL DEFAULT 0;
)";

// Version 5 goes here, e.g. "ALTER TABLE sessions ADD COLUMN line INTEGER;".
const std::vector<std::string> kMigrations = {kVersion1, kVersion2, kVersion3, kVersion4};

const char* const kTables[] = {"locations", "sessions", "stored_files", "incidents"};

}  // namespace

int historySchemaVersionOf(SqliteDatabase& db) {
  SqliteStatement q(db, "PRAGMA user_version");
  return q.step() ? static_cast<int>(q.integer(0)) : 0;
}

bool historyIsEmpty(SqliteDatabase& db) {
  SqliteStatement any(db, "SELECT count(*) FROM sqlite_master");
  return any.step() && any.integer(0) == 0;
}

const std::vector<std::string>& historyMigrations() {
  return kMigrations;
}

int historySchemaVersion() {
  return static_cast<int>(kMigrations.size());
}

void migrateHistory(SqliteDatabase& db) {
  for (int version = historySchemaVersionOf(db); version < historySchemaVersion(); ++version) {
    SqliteTransaction t(db);
    // Another process may have taken the step while this one waited for the lock.
    if (historySchemaVersionOf(db) > version) continue;
    db.exec(kMigrations[static_cast<size_t>(version)]);
    db.exec("PRAGMA user_version = " + std::to_string(version + 1));
    t.commit();
  }
}

std::string historySchemaProblem(SqliteDatabase& db) {
  const int version = historySchemaVersionOf(db);
  if (version > historySchemaVersion())
    return "schema version " + std::to_string(version) + " is newer than this program's " +
           std::to_string(historySchemaVersion());
  if (version == 0) return historyIsEmpty(db) ? std::string() : "tables of an unknown schema";
  for (const char* table : kTables) {
    SqliteStatement q(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?");
    q.bind(1, std::string(table));
    if (!q.step() || q.integer(0) == 0) return std::string("table ") + table + " is missing";
  }
  return {};
}

}  // namespace vz
