/*
 * Shows the app's locations as a list and lets the operator add, change and delete them; each add
 * or change opens a LocationDialog on the same App. load keeps a copy of the table and its count.
 * queryClose compares against that copy, and dropChanges restores it. Edits and deletions change
 * the app's table at once. Close writes the list and reloads it; any other way of closing asks
 * first, and No restores the copy.
 */
#include "ui/LocationsDialog.h"

#include <exception>

#include "base/App.h"
#include "base/Ascii.h"
#include "base/ErrorLog.h"
#include "base/Language.h"
#include "config/LocationFile.h"
#include "ui/LocationDialog.h"

namespace vz {

namespace {

// The dialog's texts: Dutch, German, and English for every other code.
struct Texts {
  Text5 col1{"Lokatie", "Location", "Ablageort", "Location", "Location"};
  Text5 col2{"Nummer", "Number", "Nummer", "Number", "Number"};
  Text5 col3{"Tijdsync", "Timesync", "Zeitsync", "Timesync", "Timesync"};
  Text5 col4{"Remote verwijderen", "RemoteDelete", "RemotecLöschung", "RemoteDelete", "RemoteDelete"};
  Text5 col5{"Autostart", "Autostart", "Selbststart", "Autostart", "Autostart"};
  Text5 close{"Sluiten", "Close", "Schließen", "Close", "Close"};
  Text5 change{"Wijzigen", "Change", "Änderung", "Change", "Change"};
  Text5 remove{"Verwijderen", "Delete", "Löschung", "Delete", "Delete"};
  Text5 add{"Nieuw", "New", "Neu", "New", "New"};
  Text5 caption{"Lokaties", "Location", "Ablageort", "Location", "Location"};
  Text5 allInUse{
      "Alle 512 lokaties zijn in gebruik. Verwijder eerst een lokatie en sluit dit venster met Sluiten; "
      "daarna "
      "kan er een nieuwe lokatie bij.",
      "All 512 locations are in use. Delete a location first and press Close; after that a new location can "
      "be "
      "added.",
      "Alle 512 Ablageorte sind belegt. Löschen Sie zuerst einen Ablageort und schließen Sie dieses Fenster; "
      "danach kann ein neuer hinzukommen.",
      "Les 512 emplacements sont tous utilisés. Supprimez d'abord un emplacement et fermez cette fenêtre ; "
      "ensuite un nouveau peut être ajouté.",
      "Tutte le 512 posizioni sono in uso. Eliminate prima una posizione e chiudete questa finestra; poi se "
      "ne "
      "può aggiungere una nuova."};
  Text5 notSaved{
      "Lokatielijst niet opgeslagen: ", "Location list not saved: ", "Ablageortliste nicht gespeichert: ",
      "Liste des emplacements non enregistrée : ", "Elenco delle posizioni non salvato: "};
  Text5 changed{"Lokaties zijn gewijzigd!\r\nEerst opslaan?", "Locations have changed!\r\nSave first?",
                "Ablageorte wurden geändert!\r\nZuerst speichern?",
                "Les emplacements ont changé !\r\nEnregistrer d'abord ?",
                "Le posizioni sono cambiate!\r\nSalvare prima?"};
};
const Texts kTexts;

}  // namespace

LocationsDialog::LocationsDialog(App& app) : m_app(app) {}

void LocationsDialog::load() {
  // The copy has to be taken before any edit, since edits and deletions change m_app's table
  // directly.
  m_openedLocations = m_app.locations;
  m_openedCount = m_app.locationCount;
  showTexts();
  fillLocationList();
}

void LocationsDialog::showTexts() {
  try {
    const std::string& lang = m_app.settings.language;
    locationList.columns.clear();
    // Column 1 holds the row text from addRow; columns 2 to 5 are filled with setCell.
    locationList.columns.push_back({kTexts.col1.in(lang), 2000, Align::Left});
    locationList.columns.push_back({kTexts.col2.in(lang), 2000, Align::Left});
    locationList.columns.push_back({kTexts.col3.in(lang), 800, Align::Left});
    locationList.columns.push_back({kTexts.col4.in(lang), 700, Align::Left});
    locationList.columns.push_back({kTexts.col5.in(lang), 700, Align::Left});
    locationList.touch();
    closeButton.caption = kTexts.close.in(lang);
    changeButton.caption = kTexts.change.in(lang);
    deleteButton.caption = kTexts.remove.in(lang);
    addButton.caption = kTexts.add.in(lang);
    caption = kTexts.caption.in(lang);
  } catch (const std::exception& e) {
    WriteErrorLogOnly(m_app, failureText(m_app, "FrmLokatieINI.InitScherm", e.what()));
  }
}

void LocationsDialog::fillLocationList() {
  try {
    // The operator's row stays selected across a rebuild; rows never move, so it is the same slot.
    const int selected = locationList.selectedRow();
    locationList.clearRows();
    // Row i shows slot i, so changeLocation and deleteLocation use a row number as a slot number.
    for (int i = 1; i <= m_app.locationCount; ++i) {
      const LocationRecord& r = m_app.location(i);
      const int row = locationList.addRow(r.name);
      // A deleted location has an empty name but still gets a blank row, so the rows after it keep
      // their slot numbers.
      if (r.name.empty()) continue;
      // Column 2 shows the address for LAN, "Direct" for a direct link, and the phone number
      // otherwise.
      locationList.setCell(row, 2,
                           r.linkType == LinkType::Lan      ? r.ipAddress
                           : r.linkType == LinkType::Direct ? std::string("Direct")
                                                            : r.phoneNumber);
      locationList.setCell(row, 3, isYes(r.setClock) ? "Yes" : "No");
      locationList.setCell(row, 4, isYes(r.deleteOnLogger) ? r.deleteOnLogger.text() : "No");
      locationList.setCell(row, 5, isYes(r.autoStart) ? "Yes" : "No");
    }
    // The old selection is restored only when that row still exists.
    if (selected >= 1 && selected <= locationList.rowCount()) locationList.select(selected);
  } catch (const std::exception& e) {
    WriteErrorLogOnly(m_app, failureText(m_app, "FrmLokatieINI.SetLokatieList", e.what()));
  }
}

void LocationsDialog::selectRow(int row) {
  // Row 0 is let through; the callers of selectedRow treat 0 as no selection.
  if (row >= 0 && row <= locationList.rowCount()) locationList.select(row);
}

void LocationsDialog::editLocation(const std::string& id) {
  LocationDialog sub(m_app);
  // Set before load and showLocation, which read the slot number and use the data folder for the
  // sub-folder display. An empty id opens a new location.
  sub.locationFolder.text = m_app.settings.dataFolder;
  sub.dataFolder = m_app.settings.dataFolder;
  sub.slotNumber.text = id;
  sub.changed = false;
  sub.load();
  sub.showLocation();
  m_app.host.showModal(sub);
  // However the window went away, it goes through its own closing rules.
  if (!sub.closed) sub.queryClose();
  // Rebuilt so that a stored change, or a newly added row, shows in the list.
  fillLocationList();
}

void LocationsDialog::addLocation() {
  try {
    // Deleted slots are only freed when Close writes and rereads the list, so a full
    // table is refused here, before anything is typed in vain.
    if (m_app.locationCount >= kLocationSlots) {
      m_app.host.messageBox(kTexts.allInUse.in(m_app.settings.language), MsgButtons::Ok,
                            MsgIcon::Exclamation);
      return;
    }
    editLocation("");
  } catch (const std::exception& e) {
    WriteErrorLogOnly(m_app, failureText(m_app, "FrmLokatieINI.CmdNieuw", e.what()));
  }
}

void LocationsDialog::changeLocation() {
  try {
    const int row = locationList.selectedRow();
    // selectedRow gives 0 when no row is selected.
    if (row == 0) {
      m_app.host.messageBox(
          nlOrEn(m_app.settings.language, "Geen lokatie geselecteerd!", "No locatie Selected!"));
      return;
    }
    // The row number is passed as text: row 3 opens slot 3.
    editLocation(std::to_string(row));
  } catch (const std::exception& e) {
    WriteErrorLogOnly(m_app, failureText(m_app, "FrmLokatieINI.Cmdwijzigen", e.what()));
  }
}

void LocationsDialog::deleteLocation() {
  try {
    const std::string& lang = m_app.settings.language;
    const int row = locationList.selectedRow();
    if (row == 0) {
      m_app.host.messageBox(nlOrEn(lang, "Geen lokatie geselecteerd!", "No location selected!"));
      return;
    }
    // The name comes from the row's text, as shown in the list.
    const std::string name = locationList.row(row).text();
    const std::string question =
        nlOrEn(lang, "Lokatie " + name + " verwijderen?", "Lokation " + name + " delete?");
    if (m_app.host.messageBox(question, MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes) return;
    // Only the name is cleared. The record's other fields stay in the slot, and the list shows its
    // row blank.
    m_app.location(row).name.clear();
    fillLocationList();
  } catch (const std::exception& e) {
    WriteErrorLogOnly(m_app, failureText(m_app, "FrmLokatieINI.Cmdverwijderen", e.what()));
  }
}

void LocationsDialog::close() {
  // Reloading after a failed write would throw the operator's changes away: stay open.
  if (!writeLocationList(m_app)) {
    m_app.host.messageBox(kTexts.notSaved.in(m_app.settings.language) + ErrorText(m_app), MsgButtons::Ok,
                          MsgIcon::Error);
    return;
  }
  // A reload hook on the app takes precedence; without one the list is read back with
  // readLocationList.
  if (m_app.reloadLocations)
    m_app.reloadLocations();
  else
    readLocationList(m_app);
  // Set only after a successful write, so queryClose then lets the window go without asking.
  closed = true;
}

void LocationsDialog::queryClose() {
  if (closed) return;
  // Both the count and the records are compared, so an added location and an edited or deleted one
  // all count as changes.
  if (m_app.locationCount != m_openedCount || m_app.locations != m_openedLocations) {
    const MsgAnswer answer = m_app.host.messageBox(kTexts.changed.in(m_app.settings.language),
                                                   MsgButtons::YesNoCancel, MsgIcon::Question);
    // Cancel keeps the dialog open with its changes.
    if (answer == MsgAnswer::Cancel) return;
    // A failed write has been reported and keeps the dialog open with the changes.
    if (answer == MsgAnswer::Yes) return close();
  }
  // Reached on No, or when nothing changed.
  dropChanges();
}

void LocationsDialog::dropChanges() {
  if (closed) return;
  // Restores the table and count from load, undoing what the sub-dialogs stored and what was
  // deleted.
  m_app.locations = m_openedLocations;
  m_app.locationCount = static_cast<decltype(m_app.locationCount)>(m_openedCount);
  closed = true;
}

}  // namespace vz
