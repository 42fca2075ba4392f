#pragma once

namespace vz {

struct App;

// Toolbar commands that open a modal window. Each window's own part implements its
// command: it builds the window's core state and shows it through app.host.showModal.
void ShowSystemSettings(App& app);    // config: SettingsDialog
void ShowLocations(App& app);         // config: LocationsDialog
void ShowSessionLogViewer(App& app);  // logs: SessionLogViewer
void ShowAbout(App& app);             // startup: frmSplash, modal

}  // namespace vz
