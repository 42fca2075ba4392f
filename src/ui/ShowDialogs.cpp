#include "base/App.h"
#include "ui/LocationsDialog.h"
#include "ui/SettingsDialog.h"
#include "ui/WindowCommands.h"

namespace vz {

// The toolbar's settings and locations commands. What follows the dialog (the restart that
// reads the settings anew, the rebuild of the location rows) is the main window's part.

void ShowSystemSettings(App& app) {
  SettingsDialog dialog(app);
  dialog.load();
  app.host.showModal(dialog);
  if (!dialog.closed) dialog.queryClose();
}

void ShowLocations(App& app) {
  LocationsDialog dialog(app);
  dialog.load();
  app.host.showModal(dialog);
  // Gone any other way than by its Close button: the close box's question decides, and a
  // window that cannot stay open any more drops what was not saved.
  if (!dialog.closed) dialog.queryClose();
  if (!dialog.closed) dialog.dropChanges();
}

}  // namespace vz
