#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "run/SessionResult.h"

namespace vz {

// One stored data file, as the session log line tells it.
struct StoredFileRecord {
  std::string storedName;
  std::string listedName;
  int64_t size = 0;
  std::optional<int64_t> day;  // day number (DateTime::dayNumber) the file covers
  bool zeroCount = false;      // the analysis found a channel that stayed at zero
  std::string zeroChannels;    // which ones, as the session log names them
  std::optional<int64_t> ci;   // counts in, out, total, when the analysis gave them
  std::optional<int64_t> co;
  std::optional<int64_t> tr;
};

// One location's session.
struct SessionRecord {
  std::string code;
  std::string name;
  int64_t startMs = 0;  // DateTime::epochMs
  int64_t endMs = 0;
  std::string linkKind;  // "modem", "gsm", "direct", "tcp"
  SessionResult result = SessionResult::Failed;
  std::string reason;  // in the program's words, as the connection log had it; empty when served
  int filesListed = 0;
  int filesStored = 0;
  int filesFailed = 0;
  int64_t bytesReceived = 0;
  std::optional<int64_t> clockOffsetSeconds;  // logger clock minus PC clock
  int retryRound = 0;                         // 0: the run's main pass
  std::vector<StoredFileRecord> files;
};

// A stored file whose data day cannot be the day it covers: later than the day it was
// collected (beyond a day of clock drift), or before the location was first collected.
// A logger whose clock was reset names its files so.
struct MisdatedFile {
  std::string storedName;
  int64_t day = 0;
  int64_t collectedMs = 0;
};

// One row of the overview: how a location fares.
struct LocationHealth {
  std::string code;
  std::string name;
  std::optional<int64_t> lastContactMs;    // end of the newest session that reached the logger
  std::optional<int64_t> lastDataDay;      // newest day a stored data file covers
  std::optional<int64_t> daysWithoutData;  // today minus lastDataDay
  std::optional<SessionResult> lastResult;
  std::string lastReason;
  bool lastMailFailed = false;    // the newest session's report mail was not sent
  bool lastUploadFailed = false;  // a file of the newest session did not go up
  int lastRetryRound = 0;         // the retry round of the newest session; 0: the main pass
  int lastFiles = 0;              // files stored by the newest session
  int64_t lastBytes = 0;
  std::optional<double> successRate30;  // served sessions / sessions, last 30 days (0..1)
  int zeroAlarms7 = 0;                  // stored files with a zero-count alarm, last 7 days
  bool stale = false;
  std::vector<MisdatedFile> misdated;  // the newest few, newest first; not taken as data days
  int misdatedCount = 0;               // all of them
};

// One day of a location's chart; a day without a stored file has no totals (a gap).
struct DayTotals {
  int64_t day = 0;
  std::optional<int64_t> ci;
  std::optional<int64_t> co;
  bool zeroAlarm = false;
};

// One call of the strip of recent calls.
struct CallMark {
  int64_t startMs = 0;
  SessionResult result = SessionResult::Failed;
};

// A location counts as stale when more days than the setting passed without new data;
// a setting of 0 switches the judgement (and the alerts) off.
inline bool isStale(std::optional<int64_t> daysWithoutData, int staleDays) {
  return staleDays > 0 && daysWithoutData && *daysWithoutData > staleDays;
}

}  // namespace vz
