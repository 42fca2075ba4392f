#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace vz {

// A failure of the database library, with its result code and its own text.
class SqliteError : public std::runtime_error {
 public:
  SqliteError(int code, const std::string& what) : std::runtime_error(what), m_code(code) {}
  int code() const { return m_code; }
  // The file is no database, or a damaged one.
  bool damaged() const;
  // A read needed to write (a reader that may not make the journal's shared-memory file).
  bool readOnly() const;

 private:
  int m_code;
};

// One connection to a database file; closed with the object.
class SqliteDatabase {
 public:
  // Unchanging: read-only, without the journal files, for a file no writer has open.
  enum class Access { ReadWrite, ReadOnly, Unchanging };
  // Opens (ReadWrite: makes when missing) the file; throws SqliteError.
  SqliteDatabase(const std::string& path, Access access, int busyTimeoutMs);
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  void exec(const std::string& sql);
  sqlite3* handle() const { return m_db; }
  int64_t lastInsertId() const;
  [[noreturn]] void fail(int code, const std::string& what) const;

 private:
  sqlite3* m_db = nullptr;
};

// One prepared statement; the parameters count from 1, the columns from 0.
class SqliteStatement {
 public:
  SqliteStatement(SqliteDatabase& db, const std::string& sql);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  SqliteStatement& bind(int index, int64_t value);
  SqliteStatement& bind(int index, const std::string& value);
  SqliteStatement& bind(int index, const std::optional<int64_t>& value);
  // True while there is a row to read.
  bool step();
  // Runs a statement that returns no rows.
  void run();
  // Ready for new parameters.
  void reset();

  int64_t integer(int column) const;
  std::optional<int64_t> maybeInteger(int column) const;
  double real(int column) const;
  std::string text(int column) const;

 private:
  SqliteDatabase& m_db;
  sqlite3_stmt* m_stmt = nullptr;
};

// BEGIN IMMEDIATE (the write lock is taken at once, so a busy database fails here and not
// half-way); rolled back unless committed.
class SqliteTransaction {
 public:
  explicit SqliteTransaction(SqliteDatabase& db);
  ~SqliteTransaction();
  SqliteTransaction(const SqliteTransaction&) = delete;
  SqliteTransaction& operator=(const SqliteTransaction&) = delete;
  void commit();

 private:
  SqliteDatabase& m_db;
  bool m_open = true;
};

}  // namespace vz
