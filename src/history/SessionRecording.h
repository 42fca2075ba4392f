#pragma once

#include <string>
#include <vector>

#include "history/HistoryQueries.h"
#include "history/HistoryRecords.h"

namespace vz {

struct App;
struct LocationRecord;
class HistoryDb;

// After location nr's files are stored: judges how its session ended (result and reason
// in its tally) and records the session in the collection history. A history that cannot
// be written costs one line in the error log and nothing else.
void RecordLocationSession(App& app, int nr);

// After location nr's report mails and upload: a failed one is added to its session.
void RecordLocationDeliveries(App& app, int nr);

// The result and reason of location nr's session, into its tally.
void JudgeLocationSession(App& app, int nr);

// Location nr's session as the history keeps it, from the run model.
SessionRecord sessionRecordOf(App& app, int nr);

// The key the history knows a location by: its code, or its name when it has none.
std::string historyCode(const LocationRecord& loc);

// "modem", "gsm", "direct", "tcp".
std::string linkKindOf(const LocationRecord& loc);

// The history of the program folder, opened for writing (once per App) and seeded for the
// listed locations it does not know. Null, with one error-log line, when it cannot be had.
HistoryDb* openHistory(App& app);

// For every listed location the history does not know: its newest data day on disk.
void seedFromDataFiles(App& app, HistoryDb& db);

// The listed locations as the overview asks for them, with the newest data day on disk of
// each the history does not know (of all when there is no history).
std::vector<OverviewLocation> overviewLocations(const App& app, HistoryDb* db);

// The location's data folder: the data path and its subpath.
std::string locationDataFolder(const App& app, const LocationRecord& loc);

}  // namespace vz
