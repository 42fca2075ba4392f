#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "base/LocationRecord.h"
#include "platform/Host.h"
#include "ui/ControlState.h"

namespace vz {

struct App;

// The location settings dialog: one location of the table as plain control state, with
// the dialog's behaviour. Opened by the locations dialog only; LocationDialogView
// renders it.
class LocationDialog : public ModalWindow {
 public:
  explicit LocationDialog(App& app);

  // ---- set by the caller --------------------------------------------------------
  TextBox txtID;           // hidden: slot number of the location, empty for a new one
  std::string sDataPath;   // the data folder, shown before the sub-folder
  TextBox txtDatapath;     // read-only display of the location's folder
  bool Gewijzigd = false;  // unsaved changes

  // ---- controls -------------------------------------------------------------
  std::string Caption = "Lokatie instellingen";
  std::array<std::string, 3> TabCaptions{"Algemeen", " E-mail ", " FTP "};
  Button CmdOpslaan{"Opslaan"};
  Button CmdSluiten{"Sluiten"};

  // Tab "Algemeen"
  Label lblLokatie{"Lokatie:"};
  TextBox txtLokatie;
  Label lblCode{"Code:"};
  TextBox txtCode;
  Label lblTelefoonnummer{"Telefoonnummer:"};
  TextBox txtTelefoonnummer;
  Label lblExt{"File ext.:"};
  TextBox txtExt;
  Label lblIPnummer{"IPnummer:"};
  TextBox txtIPnummer;
  Label lblPoortnummer{"Poort:"};
  TextBox txtPoortnummer;
  Label lblWW{"Wachtwoord:"};
  TextBox txtWW;
  Label lblDatapath{"Datapath:"};
  Label lblSubPath{"SubPath:"};
  TextBox txtSubPath;
  Label lblBackupPath{"BackupPath:"};
  TextBox txtBackupPath;
  Label lblTimeOffset{"Time Offset:"};
  ComboBox CboTimeOffset;
  CheckBox ChkAutoStart{"Lokatie bellen bij autostart via scheduler"};
  CheckBox ChkSelect{"Lokatie altijd selecteren bij opstarten"};
  Label FrameDatalogger{"Datalogger"};
  CheckBox ChkRemoteDelete{"Ontvangen bestanden verwijderen van datalogger"};
  CheckBox ChkTijdSync{"Tijd remote synchroniseren bij inbellen"};
  Label FrameVerbinding{"Verbinding"};
  // Indexed by connection type: 0 modem, 1 direct, 2 GSM analogue, 3 LAN, 4 GSM digital.
  std::array<OptionButton, 5> Opt2{
      {{"Modem Analoog"}, {"Direct"}, {"GSM Analoog"}, {"Lan (TCPIP)"}, {"GSM Digitaal"}}};
  Label lblComport{"Comprt:"};
  ComboBox CboComport;

  // Tab " E-mail "
  Label lblMailen{"Resultaat mailen naar:"};
  Label lblAantalS{"Aantal Sensorsets:"};
  ComboBox CboAantalS;
  CheckBox ChkFout1{"Alleen bij fouten"};
  Label lblEmail1{"E-mail adres 1:"};
  TextBox txtEmail1;
  CheckBox ChkFout2{"Alleen bij fouten"};
  Label lblEmail2{"E-mail adres 2:"};
  TextBox txtEmail2;

  // Tab " FTP "
  CheckBox ChkFTP{"Actief:"};
  Label lblFTPURL{"URL:"};
  TextBox txtFTPURL;
  Label lblFTPuser{"Gebruikersnaam:"};
  TextBox txtFTPuser;
  Label lblFTPpwd{"Wachtwoord:"};
  TextBox txtFTPpwd;
  Label lblFTPkey{"Sleutelbestand (SFTP):"};
  TextBox txtFTPkey;
  CheckBox ChkDelete{"Bestand verwijderen na FTP upload"};

  // The option buttons from top to bottom.
  static constexpr std::array<int, 5> kOptionOrder{0, 2, 4, 1, 3};

  bool Closed = false;  // set when the dialog is to close; the view then closes it

  // ---- behaviour --------------------------------------------------------------
  void Form_Load();      // InitScherm
  void Form_Activate();  // fills the controls from the slot named by txtID
  void InitScherm();
  bool TestVelden();  // true when the required fields are present
  bool SetData();     // stores the controls into the slot; true when stored
  // The record Save would store; empty when a number in the controls cannot be stored.
  std::optional<LocationRecord> edited() const;
  bool differsFromShown() const;  // Save would store something else than was shown at opening

  // ---- events -------------------------------------------------------------------
  void Change(TextBox& box, const std::string& text);
  void Click(CheckBox& box, bool checked);
  void Pick(ComboBox& list, int index);
  void Opt2_Click(int index);
  uint16_t txtTelefoonnummer_KeyPress(uint16_t code);  // the code to use, 0 to swallow it
  bool txtTelefoonnummer_LostFocus();                  // false: the focus goes back to the box
  void txtExt_LostFocus();
  void CmdOpslaan_Click();
  void CmdSluiten_Click();
  void Form_QueryUnload();  // the window's close box: asks as Close does

  int selectedOption() const;  // -1 when none

 private:
  bool raisesFlag(const TextBox& box) const;
  bool mayClose();
  std::string commaFields() const;
  std::string numberFields() const;
  App& m_app;
  std::optional<LocationRecord> m_shown;  // the record as the controls showed it when opened
};

}  // namespace vz
