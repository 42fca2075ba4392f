/*
 * Opens the session log viewer: loads its state, then shows it modal.
 */
#include "base/App.h"
#include "platform/Host.h"
#include "ui/SessionLogViewer.h"
#include "ui/WindowCommands.h"

namespace vz {

void ShowSessionLogViewer(App& app) {
  SessionLogViewer window(app);
  window.load();
  app.host.showModal(window);
}

}  // namespace vz
