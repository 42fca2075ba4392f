/*
 * Implements IncidentStore on the incidents table; the HistoryDb is held by reference and must
 * outlive this store.
 */
#pragma once

#include "history/StaleIncident.h"

namespace vz {

class HistoryDb;

// The incidents table of the collection history.
class HistoryIncidents : public IncidentStore {
 public:
  explicit HistoryIncidents(HistoryDb& db) : m_db(db) {}

  std::optional<StaleIncident> current(const std::string& code) override;
  void open(const std::string& code, std::optional<int64_t> lastDataDay, int64_t nowMs) override;
  void markAlertSent(int64_t id, int64_t nowMs) override;
  void close(int64_t id, int64_t nowMs) override;
  void markRecoverySent(int64_t id, int64_t nowMs) override;

 private:
  // The three mark methods share this: it writes nowMs into the given column of row id.
  void setTime(const char* column, int64_t id, int64_t nowMs);
  HistoryDb& m_db;
};

}  // namespace vz
