#pragma once

#include <cstdint>
#include <string>

namespace vz {

struct App;
class HistoryDb;

// After a run: the session logs and the history rows older than the KEEPDAYS setting are
// removed; 0 (the default) keeps everything. Never fails the run: what cannot be removed
// costs a line in the error log.
void PruneAfterRun(App& app);

// Removes the session logs (SL<yymmddhhmmss>.LOG) in `folder` written on a day before
// `firstKeptDay` (a DateTime day number); every other file stays. Returns how many went.
int pruneSessionLogs(const std::string& folder, int64_t firstKeptDay);

// Removes the sessions that ended before `cutoffMs` with their stored files, and the
// incidents closed before it. Each location keeps its newest session, its newest session
// that reached the logger and the session that stored its newest data day, so its last
// contact, data day and result (and so its alerts) stay what they were.
// Returns how many sessions went.
int pruneHistory(HistoryDb& db, int64_t cutoffMs);

}  // namespace vz
