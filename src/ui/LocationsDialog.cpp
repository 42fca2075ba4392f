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
  Text5 sluiten{"Sluiten", "Close", "Schließen", "Close", "Close"};
  Text5 wijzigen{"Wijzigen", "Change", "Änderung", "Change", "Change"};
  Text5 verwijderen{"Verwijderen", "Delete", "Löschung", "Delete", "Delete"};
  Text5 nieuw{"Nieuw", "New", "Neu", "New", "New"};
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

void LocationsDialog::Form_Load() {
  m_openedLocations = m_app.locations;
  m_openedCount = m_app.locationCount;
  InitScherm();
  SetLokatieList();
}

void LocationsDialog::InitScherm() {
  try {
    const std::string& lang = m_app.settings.language;
    LsvLokatie.columns.clear();
    LsvLokatie.columns.push_back({kTexts.col1.in(lang), 2000, Align::Left});
    LsvLokatie.columns.push_back({kTexts.col2.in(lang), 2000, Align::Left});
    LsvLokatie.columns.push_back({kTexts.col3.in(lang), 800, Align::Left});
    LsvLokatie.columns.push_back({kTexts.col4.in(lang), 700, Align::Left});
    LsvLokatie.columns.push_back({kTexts.col5.in(lang), 700, Align::Left});
    LsvLokatie.touch();
    CmdSluiten.caption = kTexts.sluiten.in(lang);
    CmdWijzigen.caption = kTexts.wijzigen.in(lang);
    CmdVerwijderen.caption = kTexts.verwijderen.in(lang);
    CmdNieuw.caption = kTexts.nieuw.in(lang);
    Caption = kTexts.caption.in(lang);
  } catch (const std::exception& e) {
    WriteErrorLogOnly(m_app, failureText(m_app, "FrmLokatieINI.InitScherm", e.what()));
  }
}

void LocationsDialog::SetLokatieList() {
  try {
    // The operator's row stays selected across a rebuild; rows never move, so it is the same slot.
    const int selected = LsvLokatie.selectedRow();
    LsvLokatie.clearRows();
    for (int i = 1; i <= m_app.locationCount; ++i) {
      const LocationRecord& r = m_app.location(i);
      const int row = LsvLokatie.addRow(r.name);
      if (r.name.empty()) continue;
      LsvLokatie.setCell(row, 2,
                         r.linkType == LinkType::Lan      ? r.ipAddress
                         : r.linkType == LinkType::Direct ? std::string("Direct")
                                                          : r.phoneNumber);
      LsvLokatie.setCell(row, 3, isYes(r.setClock) ? "Yes" : "No");
      LsvLokatie.setCell(row, 4, isYes(r.deleteOnLogger) ? r.deleteOnLogger.text() : "No");
      LsvLokatie.setCell(row, 5, isYes(r.autoStart) ? "Yes" : "No");
    }
    if (selected >= 1 && selected <= LsvLokatie.rowCount()) LsvLokatie.select(selected);
  } catch (const std::exception& e) {
    WriteErrorLogOnly(m_app, failureText(m_app, "FrmLokatieINI.SetLokatieList", e.what()));
  }
}

void LocationsDialog::LsvLokatie_Click(int row) {
  if (row >= 0 && row <= LsvLokatie.rowCount()) LsvLokatie.select(row);
}

void LocationsDialog::editLocation(const std::string& id) {
  LocationDialog sub(m_app);
  sub.txtDatapath.text = m_app.settings.dataFolder;
  sub.sDataPath = m_app.settings.dataFolder;
  sub.txtID.text = id;
  sub.Gewijzigd = false;
  sub.Form_Load();
  sub.Form_Activate();
  m_app.host.showModal(sub);
  // However the window went away, it goes through its own closing rules.
  if (!sub.Closed) sub.Form_QueryUnload();
  SetLokatieList();
}

void LocationsDialog::CmdNieuw_Click() {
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

void LocationsDialog::CmdWijzigen_Click() {
  try {
    const int row = LsvLokatie.selectedRow();
    if (row == 0) {
      m_app.host.messageBox(
          nlOrEn(m_app.settings.language, "Geen lokatie geselecteerd!", "No locatie Selected!"));
      return;
    }
    editLocation(std::to_string(row));
  } catch (const std::exception& e) {
    WriteErrorLogOnly(m_app, failureText(m_app, "FrmLokatieINI.Cmdwijzigen", e.what()));
  }
}

void LocationsDialog::CmdVerwijderen_Click() {
  try {
    const std::string& lang = m_app.settings.language;
    const int row = LsvLokatie.selectedRow();
    if (row == 0) {
      m_app.host.messageBox(nlOrEn(lang, "Geen lokatie geselecteerd!", "No location selected!"));
      return;
    }
    const std::string name = LsvLokatie.row(row).text();
    const std::string question =
        nlOrEn(lang, "Lokatie " + name + " verwijderen?", "Lokation " + name + " delete?");
    if (m_app.host.messageBox(question, MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes) return;
    m_app.location(row).name.clear();
    SetLokatieList();
  } catch (const std::exception& e) {
    WriteErrorLogOnly(m_app, failureText(m_app, "FrmLokatieINI.Cmdverwijderen", e.what()));
  }
}

void LocationsDialog::CmdSluiten_Click() {
  // Reloading after a failed write would throw the operator's changes away: stay open.
  if (!writeLocationList(m_app)) {
    m_app.host.messageBox(kTexts.notSaved.in(m_app.settings.language) + ErrorText(m_app), MsgButtons::Ok,
                          MsgIcon::Error);
    return;
  }
  if (m_app.reloadLocations)
    m_app.reloadLocations();
  else
    readLocationList(m_app);
  Closed = true;
}

void LocationsDialog::Form_QueryUnload() {
  if (Closed) return;
  if (m_app.locationCount != m_openedCount || m_app.locations != m_openedLocations) {
    const MsgAnswer answer = m_app.host.messageBox(kTexts.changed.in(m_app.settings.language),
                                                   MsgButtons::YesNoCancel, MsgIcon::Question);
    if (answer == MsgAnswer::Cancel) return;
    // A failed write has been reported and keeps the dialog open with the changes.
    if (answer == MsgAnswer::Yes) return CmdSluiten_Click();
  }
  DropChanges();
}

void LocationsDialog::DropChanges() {
  if (Closed) return;
  m_app.locations = m_openedLocations;
  m_app.locationCount = m_openedCount;
  Closed = true;
}

}  // namespace vz
