/*
 * Records each location's session in the collection history and prepares the data for the
 * overview. RecordLocationSession first judges the session into the location's tally, then builds
 * a SessionRecord from the run model and writes it through writeHistory. RecordLocationDeliveries
 * later adds failed mails or uploads to that session. openHistory opens the database once per App
 * and caches it in app.history; writeHistory drops the cached connection after a failed write, so
 * the next write opens the file again. Every failure goes only to the error log.
 */
#include "history/SessionRecording.h"

#include <cstdio>
#include <exception>
#include <functional>
#include <string>

#include "base/App.h"
#include "base/ErrorLog.h"
#include "base/ProgramFolder.h"
#include "data/WholeNumber.h"
#include "history/DataFileDays.h"
#include "history/HistoryDb.h"
#include "platform/Host.h"
#include "run/SessionJudgement.h"

namespace vz {

namespace {

// A row counts as received only when it is marked "V" and has a stored name that is neither empty
// nor "-".
bool received(const FileRow& row) {
  return row.mark == "V" && row.stored != "-" && !row.stored.empty();
}

// A size that cannot be parsed, or is zero or negative, counts as 0, so bytesReceived never goes
// down.
int64_t sizeOf(const FileRow& row) {
  const auto size = parseWholeNumber(row.size);
  return size && *size > 0 ? *size : 0;
}

StoredFileRecord storedFileOf(App& app, const FileRow& row) {
  StoredFileRecord f;
  f.storedName = row.stored;
  f.listedName = row.listed;
  f.size = sizeOf(row);
  f.day = dataDayOfFile(app.locationFolder, row.stored);
  // If several analyses name the same stored file, the values of the last one are kept.
  for (const FileAnalysis& a : app.run.facts.analyses) {
    if (a.fileName != row.stored) continue;
    f.zeroCount = a.alarm;
    f.zeroChannels = a.zeroChannels;
    f.ci = a.ci;
    f.co = a.co;
    f.tr = a.tr;
  }
  return f;
}

std::string stampNow(App& app) {
  const DateTime t = app.host.now();
  char stamp[32];
  // Each field is cut to its width by the modulo, so the 15-character stamp always fits the
  // buffer.
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", t.year % 10000, t.month % 100, t.day % 100,
                t.hour % 100, t.minute % 100, t.second % 100);
  return stamp;
}

// The history is never the run's news: its failures leave no trace beyond the error log.
void logQuietly(App& app, const std::string& line) {
  // The error-log write must not replace the message the run shows, so app.lastMessage is put back
  // after it.
  const std::string lastMessage = app.lastMessage;
  WriteErrorLogOnly(app, line);
  app.lastMessage = lastMessage;
}

}  // namespace

std::string historyCode(const LocationRecord& loc) {
  return loc.locationCode.empty() ? loc.name : loc.locationCode;
}

std::string linkKindOf(const LocationRecord& loc) {
  // LinkType::Other, and any code this switch does not list, falls through to "other".
  switch (loc.linkType.code()) {
    case LinkType::AnalogueModem:
      return "modem";
    case LinkType::GsmAnalogue:
    case LinkType::GsmDigital:
      return "gsm";
    case LinkType::Direct:
      return "direct";
    case LinkType::Lan:
      return "tcp";
    case LinkType::Other:
      break;
  }
  return "other";
}

std::string locationDataFolder(const App& app, const LocationRecord& loc) {
  // Without a data path there is no folder, and callers get an empty string.
  if (app.settings.dataFolder.empty()) return {};
  std::string sub = loc.subfolder;
  // Backslashes in the subpath become kSep, so a subpath written as "a\b" joins as two folder
  // levels.
  for (char& c : sub)
    if (c == '\\') c = kSep;
  return sub.empty() ? app.settings.dataFolder : joinPath(app.settings.dataFolder, sub);
}

void JudgeLocationSession(App& app, int nr) {
  LocationTally& tally = app.run.tally(nr);
  const SessionFacts& facts = app.run.facts;
  // The session is judged from the run's facts together with this location's stored and failed
  // counts.
  tally.result = judgeSession({facts.stopped, facts.failed, tally.stored, tally.failed});
  tally.reason.clear();
  // A stopped session takes the run's stop text and a served one keeps no reason; any other result
  // takes the reason from the run's facts.
  if (*tally.result == SessionResult::Stopped)
    tally.reason = app.run.stopText;
  else if (*tally.result != SessionResult::Served)
    tally.reason = facts.reason;
}

SessionRecord sessionRecordOf(App& app, int nr) {
  const LocationRecord& loc = app.location(nr);
  const LocationTally& tally = app.run.tally(nr);
  const SessionFacts& facts = app.run.facts;
  SessionRecord s;
  s.code = historyCode(loc);
  s.name = loc.name;
  s.startMs = facts.startMs;
  // When the run recorded no end time, the time of recording is used instead.
  s.endMs = facts.endMs != 0 ? facts.endMs : app.host.now().epochMs();
  s.linkKind = linkKindOf(loc);
  // A tally that was never judged is recorded as Failed.
  s.result = tally.result.value_or(SessionResult::Failed);
  s.reason = tally.reason;
  s.filesListed = tally.files;
  s.filesStored = tally.stored;
  s.filesFailed = tally.failed;
  s.clockOffsetSeconds = facts.clockOffsetSeconds;
  s.retryRound = tally.attempt;
  // Only received rows become stored files, and bytesReceived is the sum of their sizes.
  for (const FileRow& row : app.run.current.files) {
    if (!received(row)) continue;
    s.files.push_back(storedFileOf(app, row));
    s.bytesReceived += s.files.back().size;
  }
  return s;
}

namespace {

// The newest day a data file on disk may cover: tomorrow, for a logger clock a little ahead.
int64_t latestDataDay(const App& app) {
  return app.host.now().dayNumber() + 1;
}

}  // namespace

void seedFromDataFiles(App& app, HistoryDb& db) {
  const int64_t latest = latestDataDay(app);
  // All seeds go in one transaction: if any seed throws, the transaction is rolled back without a
  // commit, and no seed stays.
  SqliteTransaction t(db.database());
  for (int nr = 1; nr <= app.locationCount; ++nr) {
    const LocationRecord& loc = app.location(nr);
    if (loc.name.empty()) continue;
    const std::string code = historyCode(loc);
    // Locations the history already knows keep their rows; the disk is scanned only for new codes.
    if (!db.knows(code)) db.seed(code, loc.name, newestDataDay(locationDataFolder(app, loc), latest));
  }
  t.commit();
}

HistoryDb* openHistory(App& app) {
  // The cached connection is returned as it is; writeHistory resets it after a failed write.
  if (app.history) return app.history.get();
  try {
    std::string setAsideAs;
    // The time stamp goes to openForWriting, which gives the name of any damaged file it set aside
    // through setAsideAs.
    auto db = HistoryDb::openForWriting(joinPath(app.programFolder, HistoryDb::kFileName), stampNow(app),
                                        setAsideAs, !app.historyChecked);
    if (!setAsideAs.empty())
      logQuietly(app, std::string("History.Open  ") + HistoryDb::kFileName + " was damaged; set aside as " +
                          setAsideAs + ", a new one begun");
    // A line process leaves the whole list to the run that started it, which seeded it.
    if (!app.historyChecked) seedFromDataFiles(app, *db);
    app.history = std::move(db);
    return app.history.get();
  } catch (const std::exception& e) {
    logQuietly(app, std::string("History.Open  ") + e.what());
    return nullptr;
  }
}

namespace {

// One write to the history; a failure costs one error-log line. The file is opened again
// for the next location: the trouble may be gone, or the file set aside.
void writeHistory(App& app, const std::function<void(HistoryDb&)>& write) {
  HistoryDb* db = openHistory(app);
  if (!db) return;
  try {
    write(*db);
  } catch (const std::exception& e) {
    app.history.reset();
    logQuietly(app, std::string("History.Record  ") + e.what());
  }
}

}  // namespace

void RecordLocationSession(App& app, int nr) {
  try {
    // A session that cannot be judged is not recorded at all.
    JudgeLocationSession(app, nr);
  } catch (const std::exception& e) {
    logQuietly(app, std::string("History.Judge  ") + e.what());
    return;
  }
  writeHistory(app, [&](HistoryDb& db) { db.record(sessionRecordOf(app, nr)); });
}

void RecordLocationDeliveries(App& app, int nr) {
  const LocationTally& tally = app.run.tally(nr);
  // Nothing is written when both the mail and the upload went through.
  if (!tally.mailFailed && !tally.uploadFailed) return;
  writeHistory(app, [&](HistoryDb& db) {
    db.noteDeliveries(historyCode(app.location(nr)), tally.mailFailed, tally.uploadFailed);
  });
}

std::vector<OverviewLocation> overviewLocations(const App& app, HistoryDb* db) {
  std::vector<OverviewLocation> list;
  const int64_t latest = latestDataDay(app);
  // Numbering starts at 1 and stops at locationCount or at the end of the vector, whichever comes
  // first.
  for (int nr = 1; nr <= app.locationCount && nr < static_cast<int>(app.locations.size()); ++nr) {
    const LocationRecord& loc = app.locations[static_cast<size_t>(nr)];
    if (loc.name.empty()) continue;
    OverviewLocation o{historyCode(loc), loc.name, std::nullopt};
    // The disk is scanned only when the history cannot supply the data day: there is no history,
    // or it does not know the code.
    if (!db || !db->knows(o.code)) o.diskDay = newestDataDay(locationDataFolder(app, loc), latest);
    list.push_back(std::move(o));
  }
  return list;
}

}  // namespace vz
