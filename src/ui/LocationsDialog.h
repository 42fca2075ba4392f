#pragma once

#include <string>
#include <vector>

#include "base/LocationRecord.h"
#include "platform/Host.h"
#include "ui/ControlState.h"

namespace vz {

struct App;

// The locations dialog: one list row per slot of the location table, New, Change and
// Delete, and Close, which writes the location list and has the main window read it again.
// LocationsDialogView renders it.
class LocationsDialog : public ModalWindow {
 public:
  explicit LocationsDialog(App& app);

  // ---- controls -------------------------------------------------------------
  std::string caption = "Lokaties";
  ListView locationList;  // row i is slot i
  Button addButton{"Nieuw"};
  Button deleteButton{"Verwijderen"};
  Button changeButton{"Wijzigen"};
  Button closeButton{"Sluiten"};

  bool closed = false;  // set when the dialog is to close; the view then closes it

  // ---- behaviour --------------------------------------------------------------
  void load();  // showTexts, fillLocationList
  void showTexts();
  void fillLocationList();

  // ---- events -------------------------------------------------------------------
  void selectRow(int row);  // a row selected (0: none)
  void addLocation();
  void changeLocation();
  void deleteLocation();
  void close();
  // The window's close box: after a change, asks whether to save (Yes as Close, No drops
  // every change since opening, Cancel stays open).
  void queryClose();
  void dropChanges();  // closes with the table as it was when the dialog opened

 private:
  void editLocation(const std::string& id);
  App& m_app;
  // The table as it was when the dialog opened, put back when it is closed by its close box.
  std::vector<LocationRecord> m_openedLocations;
  int m_openedCount = 0;
};

}  // namespace vz
