#include "base/App.h"
#include "ui/LocationsDialog.h"
#include "ui/SettingsDialog.h"
#include "ui/WindowCommands.h"

namespace vz {

// The toolbar's settings and locations commands. What follows the dialog (the restart that
// reads the settings anew, the rebuild of the location rows) is the main window's part.

void ShowSystemSettings(App& app) {
  SettingsDialog dialog(app);
  dialog.Form_Load();
  app.host.showModal(dialog);
  if (!dialog.Closed) dialog.Form_QueryUnload();
}

void ShowLocations(App& app) {
  LocationsDialog dialog(app);
  dialog.Form_Load();
  app.host.showModal(dialog);
  // Gone any other way than by its Close button: the close box's question decides, and a
  // window that cannot stay open any more drops what was not saved.
  if (!dialog.Closed) dialog.Form_QueryUnload();
  if (!dialog.Closed) dialog.DropChanges();
}

}  // namespace vz
