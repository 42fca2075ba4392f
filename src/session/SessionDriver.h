#pragma once

#include <cstdint>

#include "platform/DateTime.h"

namespace vz {

struct App;

// One session with location nr's logger: folders, link, clock, file list, transfer,
// remote delete, closing. The outcome is in the window state, the logs and the files.
void StartConnect(App& app, int nr);

// The PC's date and time with the location's TIMEOFFSET hours added; false when no
// sound time can be formed (the clock is then not set).
bool OffsetNow(App& app, int nr, DateTime& result);

}  // namespace vz
