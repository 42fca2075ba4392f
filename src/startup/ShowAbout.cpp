#include "base/App.h"
#include "platform/Host.h"
#include "startup/FrmSplash.h"
#include "ui/WindowCommands.h"

namespace vz {

void ShowAbout(App& app) {
  FrmSplash splash;
  splash.Form_Load(app);
  app.host.showModal(splash);
}

}  // namespace vz
