#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "history/HistoryRecords.h"
#include "history/Sqlite.h"

namespace vz {

// The collection history: one SQLite file in the program folder, written by every run (in
// WAL mode, so a reader such as the status command never waits for a writer).
class HistoryDb {
 public:
  static constexpr const char* kFileName = "history.sqlite";
  // Several runs may write at once; a writer waits this long for another's transaction.
  static constexpr int kBusyTimeoutMs = 5000;

  // Opens the file for recording, making and migrating it as needed. A file that is no
  // database, fails its quick check or holds a schema this program does not know is renamed
  // to "history.<stamp>.damaged.sqlite" and a new one begun; `setAsideAs` then tells the
  // new name. Any other failure (locked, read-only folder, full disk) throws SqliteError.
  // `checkWholeFile` false skips the quick check of every page (a line process: the run
  // that started it has just checked the file).
  static std::unique_ptr<HistoryDb> openForWriting(const std::string& path, const std::string& stamp,
                                                   std::string& setAsideAs, bool checkWholeFile = true);
  // Opens an existing file read-only; nullptr when there is none. Throws SqliteError.
  static std::unique_ptr<HistoryDb> openForReading(const std::string& path);

  explicit HistoryDb(std::unique_ptr<SqliteDatabase> db) : m_db(std::move(db)) {}

  // One location's session with its stored files, in one transaction.
  void record(const SessionRecord& session);
  // The same within a transaction the caller holds (for filling many at once).
  void insert(const SessionRecord& session);
  // Marks the location's newest session with the deliveries that failed after it.
  void noteDeliveries(const std::string& code, bool mailFailed, bool uploadFailed);
  // True when the location has a session or a seed.
  bool knows(const std::string& code);
  // The newest data day found on disk for a location the history does not know yet.
  void seed(const std::string& code, const std::string& name, std::optional<int64_t> day);

  SqliteDatabase& database() { return *m_db; }

 private:
  std::unique_ptr<SqliteDatabase> m_db;
};

// "served", "partly", "failed", "stopped": the words the history keeps.
const char* resultWord(SessionResult result);
std::optional<SessionResult> resultFromWord(const std::string& word);

}  // namespace vz
