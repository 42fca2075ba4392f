#include "history/HistoryDb.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "history/HistorySchema.h"

namespace vz {

namespace {

namespace fs = std::filesystem;

// Throws SqliteError with a damage code when the file is not sound.
void checkSound(SqliteDatabase& db, bool wholeFile) {
  if (wholeFile) {
    SqliteStatement check(db, "PRAGMA quick_check(1)");
    if (!check.step() || check.text(0) != "ok")
      throw SqliteError(11 /* SQLITE_CORRUPT */, "quick check failed");
  }
  const std::string problem = historySchemaProblem(db);
  if (!problem.empty()) throw SqliteError(26 /* SQLITE_NOTADB */, problem);
}

// SQLite makes a new file 0644 whatever the umask allows; in a folder shared by its group every
// member writes the history, so a new file gets what the umask allows, as any other file the
// program makes. Its journal files take the file's mode.
void giveUmaskMode(const std::string& path) {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::chmod(path.c_str(), 0666 & ~mask);
}

std::unique_ptr<SqliteDatabase> openSound(const std::string& path, bool wholeFile) {
  std::error_code ec;
  const bool isNew = !fs::exists(path, ec);
  auto db =
      std::make_unique<SqliteDatabase>(path, SqliteDatabase::Access::ReadWrite, HistoryDb::kBusyTimeoutMs);
  if (isNew) giveUmaskMode(path);
  checkSound(*db, wholeFile);
  SqliteStatement(*db, "PRAGMA journal_mode = WAL").step();
  // In WAL mode this keeps the file sound on a crash; a power cut may cost the last session.
  db->exec("PRAGMA synchronous = NORMAL");
  db->exec("PRAGMA foreign_keys = ON");
  migrateHistory(*db);
  return db;
}

// The damaged file and its journal files under a name no later run takes.
std::string setAside(const std::string& path, const std::string& stamp) {
  const fs::path original(path);
  for (int n = 1; n < 1000; ++n) {
    const std::string name = "history." + stamp + (n > 1 ? "-" + std::to_string(n) : "") + ".damaged.sqlite";
    const fs::path target = original.parent_path() / name;
    std::error_code ec;
    if (fs::exists(target, ec) || ec) continue;
    fs::rename(original, target);  // throws: a file that cannot be moved cannot be replaced
    for (const char* suffix : {"-wal", "-shm"}) {
      fs::path side(path + suffix);
      if (fs::exists(side, ec)) fs::rename(side, fs::path(target.string() + suffix), ec);
    }
    return name;
  }
  throw SqliteError(1, "no free name to set the damaged history aside");
}

}  // namespace

std::unique_ptr<HistoryDb> HistoryDb::openForWriting(const std::string& path, const std::string& stamp,
                                                     std::string& setAsideAs, bool checkWholeFile) {
  setAsideAs.clear();
  try {
    return std::make_unique<HistoryDb>(openSound(path, checkWholeFile));
  } catch (const SqliteError& e) {
    if (!e.damaged()) throw;
  }
  try {
    setAsideAs = setAside(path, stamp);
  } catch (const fs::filesystem_error& e) {
    throw SqliteError(1, std::string("damaged, and not set aside: ") + e.code().message());
  }
  return std::make_unique<HistoryDb>(openSound(path, true));
}

std::unique_ptr<HistoryDb> HistoryDb::openForReading(const std::string& path) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (!fs::exists(status)) return nullptr;
  // A pipe or a device under the name would hold the reader forever.
  if (!fs::is_regular_file(status)) throw SqliteError(26, path + ": not a regular file");
  auto db = std::make_unique<SqliteDatabase>(path, SqliteDatabase::Access::ReadOnly, kBusyTimeoutMs);
  try {
    historySchemaVersionOf(*db);
  } catch (const SqliteError& e) {
    // A reader that may not write in the folder cannot make the journal's shared-memory
    // file. Without a journal file no run is writing, and the file is whole as it is.
    if (!e.readOnly() || fs::exists(path + "-wal", ec)) throw;
    db = std::make_unique<SqliteDatabase>(path, SqliteDatabase::Access::Unchanging, kBusyTimeoutMs);
  }
  // A file that a run made but did not fill yet holds no history.
  if (historySchemaVersionOf(*db) == 0 && historyIsEmpty(*db)) return nullptr;
  const std::string problem = historySchemaProblem(*db);
  if (!problem.empty()) throw SqliteError(26, problem);
  return std::make_unique<HistoryDb>(std::move(db));
}

void HistoryDb::record(const SessionRecord& s) {
  SqliteTransaction t(*m_db);
  insert(s);
  t.commit();
}

void HistoryDb::insert(const SessionRecord& s) {
  SqliteDatabase& db = *m_db;
  SqliteStatement location(db,
                           "INSERT INTO locations (code, name) VALUES (?, ?) "
                           "ON CONFLICT (code) DO UPDATE SET name = excluded.name");
  location.bind(1, s.code).bind(2, s.name).run();

  SqliteStatement session(
      db,
      "INSERT INTO sessions (code, name, start_ms, end_ms, link_kind, result, reason, reached, "
      "files_listed, files_stored, files_failed, bytes_received, clock_offset_s, retry_round) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  const bool reached = s.clockOffsetSeconds || s.filesListed > 0 || s.filesStored > 0;
  session.bind(1, s.code).bind(2, s.name).bind(3, s.startMs).bind(4, s.endMs).bind(5, s.linkKind);
  session.bind(6, std::string(resultWord(s.result))).bind(7, s.reason).bind(8, int64_t{reached});
  session.bind(9, int64_t{s.filesListed}).bind(10, int64_t{s.filesStored}).bind(11, int64_t{s.filesFailed});
  session.bind(12, s.bytesReceived).bind(13, s.clockOffsetSeconds).bind(14, int64_t{s.retryRound}).run();
  const int64_t sessionId = db.lastInsertId();

  SqliteStatement file(db,
                       "INSERT INTO stored_files (session_id, code, stored_name, listed_name, size, day, "
                       "zero_count, zero_channels, ci, co, tr) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  for (const StoredFileRecord& f : s.files) {
    file.bind(1, sessionId).bind(2, s.code).bind(3, f.storedName).bind(4, f.listedName).bind(5, f.size);
    file.bind(6, f.day).bind(7, int64_t{f.zeroCount}).bind(8, f.zeroChannels);
    file.bind(9, f.ci).bind(10, f.co).bind(11, f.tr).run();
  }
}

void HistoryDb::noteDeliveries(const std::string& code, bool mailFailed, bool uploadFailed) {
  SqliteStatement q(*m_db,
                    "UPDATE sessions SET mail_failed = ?, upload_failed = ? "
                    "WHERE id = (SELECT max(id) FROM sessions WHERE code = ?)");
  q.bind(1, int64_t{mailFailed}).bind(2, int64_t{uploadFailed}).bind(3, code).run();
}

bool HistoryDb::knows(const std::string& code) {
  SqliteStatement q(*m_db, "SELECT 1 FROM locations WHERE code = ?");
  q.bind(1, code);
  return q.step();
}

void HistoryDb::seed(const std::string& code, const std::string& name, std::optional<int64_t> day) {
  SqliteStatement q(*m_db, "INSERT OR IGNORE INTO locations (code, name, seeded_day) VALUES (?, ?, ?)");
  q.bind(1, code).bind(2, name).bind(3, day).run();
}

const char* resultWord(SessionResult result) {
  switch (result) {
    case SessionResult::Served:
      return "served";
    case SessionResult::PartlyServed:
      return "partly";
    case SessionResult::Failed:
      return "failed";
    case SessionResult::Stopped:
      return "stopped";
  }
  return "failed";
}

std::optional<SessionResult> resultFromWord(const std::string& word) {
  for (SessionResult r :
       {SessionResult::Served, SessionResult::PartlyServed, SessionResult::Failed, SessionResult::Stopped})
    if (word == resultWord(r)) return r;
  return std::nullopt;
}

}  // namespace vz
