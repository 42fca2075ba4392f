#pragma once

namespace vz {

struct App;

// Toolbar commands that open a modal window. Each window's own part implements its
// command: it builds the window's core state and shows it through app.host.showModal.
void ShowSystemSettings(App& app);    // config: FrmConnectInstellingen
void ShowLocations(App& app);         // config: FrmLokatieINI
void ShowSessionLogViewer(App& app);  // logs: FrmSessionLog
void ShowAbout(App& app);             // startup: frmSplash, modal

}  // namespace vz
