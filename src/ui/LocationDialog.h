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
  TextBox slotNumber;      // hidden: slot number of the location, empty for a new one
  std::string dataFolder;  // the data folder, shown before the sub-folder
  TextBox locationFolder;  // read-only display of the location's folder
  bool changed = false;    // unsaved changes

  // ---- controls -------------------------------------------------------------
  std::string caption = "Lokatie instellingen";
  std::array<std::string, 3> tabCaptions{"Algemeen", " E-mail ", " FTP "};
  Button saveButton{"Opslaan"};
  Button closeButton{"Sluiten"};

  // Tab "Algemeen"
  Label nameLabel{"Lokatie:"};
  TextBox name;
  Label locationCodeLabel{"Code:"};
  TextBox locationCode;
  Label phoneNumberLabel{"Telefoonnummer:"};
  TextBox phoneNumber;
  Label fileExtensionLabel{"File ext.:"};
  TextBox fileExtension;
  Label ipAddressLabel{"IPnummer:"};
  TextBox ipAddress;
  Label networkPortLabel{"Poort:"};
  TextBox networkPort;
  Label passwordLabel{"Wachtwoord:"};
  TextBox password;
  Label locationFolderLabel{"Datapath:"};
  Label subfolderLabel{"SubPath:"};
  TextBox subfolder;
  Label backupFolderLabel{"BackupPath:"};
  TextBox backupFolder;
  Label timeOffsetLabel{"Time Offset:"};
  ComboBox timeOffset;
  CheckBox autoStart{"Lokatie bellen bij autostart via scheduler"};
  CheckBox selectAtStart{"Lokatie altijd selecteren bij opstarten"};
  Label loggerFrame{"Datalogger"};
  CheckBox deleteOnLogger{"Ontvangen bestanden verwijderen van datalogger"};
  CheckBox setClock{"Tijd remote synchroniseren bij inbellen"};
  Label linkTypeFrame{"Verbinding"};
  // Indexed by connection type: 0 modem, 1 direct, 2 GSM analogue, 3 LAN, 4 GSM digital.
  std::array<OptionButton, 5> linkTypes{
      {{"Modem Analoog"}, {"Direct"}, {"GSM Analoog"}, {"Lan (TCPIP)"}, {"GSM Digitaal"}}};
  Label serialPortLabel{"Comprt:"};
  ComboBox serialPort;

  // Tab " E-mail "
  Label mailToLabel{"Resultaat mailen naar:"};
  Label sensorSetsLabel{"Aantal Sensorsets:"};
  ComboBox sensorSets;
  CheckBox onErrorOnly1{"Alleen bij fouten"};
  Label reportAddress1Label{"E-mail adres 1:"};
  TextBox reportAddress1;
  CheckBox onErrorOnly2{"Alleen bij fouten"};
  Label reportAddress2Label{"E-mail adres 2:"};
  TextBox reportAddress2;

  // Tab " FTP "
  CheckBox uploadOn{"Actief:"};
  Label uploadUrlLabel{"URL:"};
  TextBox uploadUrl;
  Label uploadUserLabel{"Gebruikersnaam:"};
  TextBox uploadUser;
  Label uploadPasswordLabel{"Wachtwoord:"};
  TextBox uploadPassword;
  Label uploadKeyFileLabel{"Sleutelbestand (SFTP):"};
  TextBox uploadKeyFile;
  CheckBox deleteAfterUpload{"Bestand verwijderen na FTP upload"};

  // The option buttons from top to bottom.
  static constexpr std::array<int, 5> kLinkTypeOrder{0, 2, 4, 1, 3};

  bool closed = false;  // set when the dialog is to close; the view then closes it

  // ---- behaviour --------------------------------------------------------------
  void load();          // showTexts
  void showLocation();  // fills the controls from the slot named by slotNumber
  void showTexts();
  bool fieldsValid();    // true when the required fields are present
  bool storeLocation();  // stores the controls into the slot; true when stored
  // The record Save would store; empty when a number in the controls cannot be stored.
  std::optional<LocationRecord> edited() const;
  bool differsFromShown() const;  // Save would store something else than was shown at opening

  // ---- events -------------------------------------------------------------------
  void edit(TextBox& box, const std::string& text);
  void click(CheckBox& box, bool checked);
  void pick(ComboBox& list, int index);
  void chooseLinkType(int index);
  uint16_t filterPhoneKey(uint16_t code);  // the code to use, 0 to swallow it
  bool leavePhoneNumber();                 // false: the focus goes back to the box
  void leaveFileExtension();
  void saveLocation();
  void close();
  void queryClose();  // the window's close box: asks as Close does

  int selectedLinkType() const;  // -1 when none

 private:
  bool marksChanged(const TextBox& box) const;
  bool mayClose();
  std::string commaFields() const;
  std::string numberFields() const;
  App& m_app;
  std::optional<LocationRecord> m_shown;  // the record as the controls showed it when opened
};

}  // namespace vz
