/*
 * Shows the splash window modally as the about window, filled by Splash::load.
 */
#include "base/App.h"
#include "platform/Host.h"
#include "startup/Splash.h"
#include "ui/WindowCommands.h"

namespace vz {

void ShowAbout(App& app) {
  Splash splash;
  splash.load(app);
  app.host.showModal(splash);
}

}  // namespace vz
