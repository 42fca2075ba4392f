#pragma once

#include "ui/WindowShell.h"

namespace vz {

struct App;

// The start-up sequence: splash, run flags from app.commandLine, system settings, the
// one-second wait, the main window. Called again after the settings dialog.
void Main(App& app);

}  // namespace vz
