#include "base/App.h"
#include "platform/Host.h"
#include "ui/FrmSessionLog.h"
#include "ui/WindowCommands.h"

namespace vz {

void ShowSessionLogViewer(App& app) {
  FrmSessionLog window(app);
  window.Load();
  app.host.showModal(window);
}

}  // namespace vz
