#pragma once

namespace vz {

struct App;

// The end of every run: the alerts on stale locations, judged for every location of the
// list from the collection history in the program folder. Never fails the run: a history
// or mail that cannot be used costs a line in the error log.
void SendAlertsAfterRun(App& app);

}  // namespace vz
