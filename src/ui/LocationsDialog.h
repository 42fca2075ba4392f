#pragma once

#include <cstdint>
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
  std::string Caption = "Lokaties";
  ListView LsvLokatie;  // row i is slot i
  Button CmdNieuw{"Nieuw"};
  Button CmdVerwijderen{"Verwijderen"};
  Button CmdWijzigen{"Wijzigen"};
  Button CmdSluiten{"Sluiten"};

  bool Closed = false;  // set when the dialog is to close; the view then closes it

  // ---- behaviour --------------------------------------------------------------
  void Form_Load();  // InitScherm, SetLokatieList
  void InitScherm();
  void SetLokatieList();

  // ---- events -------------------------------------------------------------------
  void LsvLokatie_Click(int row);  // a row selected (0: none)
  void CmdNieuw_Click();
  void CmdWijzigen_Click();
  void LsvLokatie_DblClick() { CmdWijzigen_Click(); }
  void CmdVerwijderen_Click();
  void CmdSluiten_Click();
  // The window's close box: after a change, asks whether to save (Yes as Close, No drops
  // every change since opening, Cancel stays open).
  void Form_QueryUnload();
  void DropChanges();  // closes with the table as it was when the dialog opened

 private:
  void editLocation(const std::string& id);
  App& m_app;
  // The table as it was when the dialog opened, put back when it is closed by its close box.
  std::vector<LocationRecord> m_openedLocations;
  int16_t m_openedCount = 0;
};

}  // namespace vz
