#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "status/SiteRows.h"

namespace vz {

struct App;
struct DateTime;

// The run a status write follows: when it began and how many locations it was to call.
struct RunSpan {
  int64_t startMs = 0;
  int wanted = 0;
};

// The status site's folder (STATUSDIR, relative to the program folder), or empty when off.
std::string statusFolder(const App& app);
// The metrics folder (PROMETHEUSDIR), or empty when off.
std::string metricsFolder(const App& app);

// After each location's session is in the history: index.html, status.json and the
// location's own page. Quiet: the end of the run writes everything again and reports.
// One per run: it keeps the overview rows between locations (see SiteRows).
class StatusAfterLocations {
 public:
  void write(App& app, int nr);
  // The rows at `now` for the end of the run: those kept, with what went stale read again.
  std::vector<LocationHealth> rowsAtEnd(const App& app, HistoryDb* db, const DateTime& now);

 private:
  SiteRows m_rows;
};

// The same for a single location, all rows read anew.
void WriteStatusAfterLocation(App& app, int nr);

// At the end of a run: the whole status site and the metrics file. Never fails the run:
// a folder that cannot be written costs a line in the error log. `kept`, when given, holds
// the rows the run's locations kept; without it every row is read anew.
void WriteStatusAfterRun(App& app, const RunSpan& run, StatusAfterLocations* kept = nullptr);

}  // namespace vz
