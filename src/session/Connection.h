#pragma once

#include <cstdint>

namespace vz {

struct App;

// Opens the link to location nr by its connection type; false when it cannot.
bool ConnectToLogger(App& app, int nr);

// True while the open link is up; otherwise reports the loss, closes it, false.
bool GetConn(App& app);

}  // namespace vz
