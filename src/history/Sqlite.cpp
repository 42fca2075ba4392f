/*
 * Wraps the SQLite C API in classes that throw SqliteError for every failing call. A
 * SqliteDatabase owns one connection, SqliteStatement prepares, binds, steps and reads one
 * statement on it, and SqliteTransaction holds a write transaction that is rolled back unless
 * commit is called. A statement refers to its database, so it must be destroyed before that
 * database. Extended result codes are turned on at open, which is why the error checks mask the
 * code down to its low byte.
 */
#include "history/Sqlite.h"

#include <sqlite3.h>

namespace vz {

bool SqliteError::damaged() const {
  // With extended codes on, for example SQLITE_CORRUPT with a subcode, only the low 8 bits give
  // the primary code compared here.
  const int primary = m_code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool SqliteError::readOnly() const {
  return (m_code & 0xff) == SQLITE_READONLY;
}

namespace {

// "file:" and the path with every byte but the plain ones escaped, for a URI name.
std::string fileUri(const std::string& path) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string uri = "file:";
  // Each byte other than letters, digits and "/-_.~" becomes %XX in upper-case hex; a space, byte
  // 0x20, becomes "%20". This keeps the path from being read as a URI query or fragment.
  for (const char c : path) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || c == '/' || c == '-' ||
        c == '_' || c == '.' || c == '~') {
      uri += c;
    } else {
      uri += '%';
      uri += kHex[u >> 4];
      uri += kHex[u & 15];
    }
  }
  return uri;
}

}  // namespace

SqliteDatabase::SqliteDatabase(const std::string& path, Access access, int busyTimeoutMs) {
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  std::string name = path;
  if (access == Access::ReadOnly) flags = SQLITE_OPEN_READONLY;
  if (access == Access::Unchanging) {
    flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    // The immutable parameter makes SQLite skip locking and change checks, so this mode assumes
    // that nothing writes the file while it is open.
    name = fileUri(path) + "?immutable=1";
  }
  // NOMUTEX gives the connection no mutex of its own, so it must be used from one thread at a
  // time.
  const int rc = sqlite3_open_v2(name.c_str(), &m_db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    // The library may return a handle even when open fails; its message is preferred, and the
    // handle is then closed.
    const std::string what = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
    sqlite3_close(m_db);
    m_db = nullptr;
    throw SqliteError(rc, path + ": " + what);
  }
  sqlite3_extended_result_codes(m_db, 1);
  sqlite3_busy_timeout(m_db, busyTimeoutMs);
}

SqliteDatabase::~SqliteDatabase() {
  sqlite3_close_v2(m_db);
}

void SqliteDatabase::fail(int code, const std::string& what) const {
  throw SqliteError(code, what + ": " + sqlite3_errmsg(m_db));
}

void SqliteDatabase::exec(const std::string& sql) {
  char* message = nullptr;
  const int rc = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &message);
  if (rc == SQLITE_OK) return;
  const std::string what = message ? message : sqlite3_errstr(rc);
  sqlite3_free(message);
  throw SqliteError(rc, what);
}

int64_t SqliteDatabase::lastInsertId() const {
  return sqlite3_last_insert_rowid(m_db);
}

SqliteStatement::SqliteStatement(SqliteDatabase& db, const std::string& sql) : m_db(db) {
  // The length includes the whole string, and only the first statement in it is prepared.
  const int rc = sqlite3_prepare_v2(db.handle(), sql.c_str(), static_cast<int>(sql.size()), &m_stmt, nullptr);
  if (rc != SQLITE_OK) db.fail(rc, "prepare");
}

SqliteStatement::~SqliteStatement() {
  sqlite3_finalize(m_stmt);
}

SqliteStatement& SqliteStatement::bind(int index, int64_t value) {
  const int rc = sqlite3_bind_int64(m_stmt, index, value);
  if (rc != SQLITE_OK) m_db.fail(rc, "bind");
  return *this;
}

SqliteStatement& SqliteStatement::bind(int index, const std::string& value) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the string may go away after the call.
  const int rc =
      sqlite3_bind_text(m_stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  if (rc != SQLITE_OK) m_db.fail(rc, "bind");
  return *this;
}

SqliteStatement& SqliteStatement::bind(int index, const std::optional<int64_t>& value) {
  if (value) return bind(index, *value);
  const int rc = sqlite3_bind_null(m_stmt, index);
  if (rc != SQLITE_OK) m_db.fail(rc, "bind");
  return *this;
}

bool SqliteStatement::step() {
  const int rc = sqlite3_step(m_stmt);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // fail is declared noreturn, so no value needs to follow.
  m_db.fail(rc, "step");
}

void SqliteStatement::run() {
  // Any rows the statement returns are stepped past and dropped, and the reset leaves the
  // statement ready for another run.
  while (step()) {
  }
  reset();
}

void SqliteStatement::reset() {
  sqlite3_reset(m_stmt);
  // Clearing the bindings means the next use must bind every parameter again; an unbound parameter
  // reads as NULL.
  sqlite3_clear_bindings(m_stmt);
}

int64_t SqliteStatement::integer(int column) const {
  return sqlite3_column_int64(m_stmt, column);
}

std::optional<int64_t> SqliteStatement::maybeInteger(int column) const {
  if (sqlite3_column_type(m_stmt, column) == SQLITE_NULL) return std::nullopt;
  return sqlite3_column_int64(m_stmt, column);
}

double SqliteStatement::real(int column) const {
  return sqlite3_column_double(m_stmt, column);
}

std::string SqliteStatement::text(int column) const {
  const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
  // The byte count keeps embedded NUL bytes, and a NULL column gives an empty string.
  return data ? std::string(data, static_cast<size_t>(sqlite3_column_bytes(m_stmt, column))) : std::string();
}

SqliteTransaction::SqliteTransaction(SqliteDatabase& db) : m_db(db) {
  db.exec("BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction() {
  // After a commit nothing is rolled back. A commit that threw leaves m_open set, so the rollback
  // is still tried.
  if (!m_open) return;
  try {
    m_db.exec("ROLLBACK");
  } catch (const SqliteError&) {
    // A failed statement may have ended the transaction already.
  }
}

void SqliteTransaction::commit() {
  m_db.exec("COMMIT");
  m_open = false;
}

}  // namespace vz
