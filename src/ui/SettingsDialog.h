#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "config/SettingsFile.h"
#include "platform/Host.h"
#include "ui/ControlState.h"

namespace vz {

struct App;

// The system settings dialog: the machine-wide settings of "VERuzudive.ini" as plain
// control state, with the dialog's behaviour. SettingsDialogView renders it.
class SettingsDialog : public ModalWindow {
 public:
  explicit SettingsDialog(App& app);

  // ---- controls -------------------------------------------------------------
  std::string caption = "Systeem Instellingen";
  std::array<std::string, 3> tabCaptions{"  Algemeen  ", "  Email instellingen ", "  Bewaking  "};
  Button saveButton{"Opslaan"};
  Button closeButton{"Sluiten"};

  // Tab "  Algemeen  "
  Label redialsLabel{"Aantal keren opnieuw proberen bellen via modem:"};
  ComboBox redials;
  Label fetchPassesLabel{"Aantal keren bestanden ophalen bij fout:"};
  ComboBox fetchPasses;
  Label dialPrefixLabel{"Prifix nummer:"};
  TextBox dialPrefix;
  Label languageLabel{"Taal:"};
  ComboBox language;
  CheckBox analyse;
  Label blacklistResetLabel{"Modem Blacklist Reset string:"};
  TextBox blacklistReset;
  Label speakerVolumeLabel{"Modem Speaker Volume:"};
  ComboBox speakerVolume;
  Label dataFolderLabel{"Data map:"};
  TextBox dataFolder;
  Button pickDataFolderButton{"..."};
  Label backupDataFolderLabel{"Data Backup map:"};
  TextBox backupDataFolder;
  Button pickBackupFolderButton{"..."};

  // Tab "  Email instellingen "
  Label smtpServerLabel{"SMTP server:"};
  TextBox smtpServer;
  Label smtpUserLabel{"Gebruikers ID:"};
  TextBox smtpUser;
  Label smtpPasswordLabel{"Wachtwoord:"};
  TextBox smtpPassword;
  Label mailFromLabel{"Mailadres afzender:"};
  TextBox mailFrom;
  Label mailSubjectLabel{"Mail onderwerp:"};
  TextBox mailSubject;

  // Tab "  Bewaking  ": stale-location alerts and lines served at once
  Label staleDaysLabel{"Dagen zonder nieuwe data voor een alarm (0 = geen alarm):"};
  TextBox staleDays;
  Label alertAddressLabel{"Alarm e-mailadres (leeg: de adressen van de lokatie):"};
  TextBox alertAddress;
  Label linesAtOnceLabel{"Aantal lijnen tegelijk:"};
  TextBox linesAtOnce;
  Label statusFolderLabel{"Map voor de statuspagina's (leeg: geen):"};
  TextBox statusFolder;
  Label metricsFolderLabel{"Map voor Prometheus-metrieken (leeg: geen):"};
  TextBox metricsFolder;
  Label retryRoundsLabel{"Herhaalrondes voor mislukte lokaties (0 = geen):"};
  TextBox retryRounds;
  Label retryWaitLabel{"Minuten voor een herhaalronde:"};
  TextBox retryWaitMinutes;

  // ---- window state -----------------------------------------------------------
  bool changed = false;  // unsaved changes
  bool closed = false;   // set when the dialog is to close; the view then closes it

  // ---- behaviour --------------------------------------------------------------
  void load();  // showTexts, fillFields
  void showTexts();
  void fillFields();
  bool mayClose();       // true when the dialog may close
  bool foldersFilled();  // true when both folders are filled
  bool writeSettings();  // writes the file from the controls; true on success
  SettingsValues values() const;

  // ---- events -------------------------------------------------------------------
  // A text box's text changed (typed, pasted or set by the dialog itself).
  void edit(TextBox& box, const std::string& text);
  // A pick from a list; index into the list's items.
  void pick(ComboBox& list, int index);
  void setAnalyse(bool checked);
  // A key typed into the prefix box: the code to use, 0 to swallow the key.
  uint16_t filterDialPrefixKey(uint16_t code);
  // A key typed into one of the number boxes (days, lines): digits and control keys only.
  uint16_t filterNumberKey(uint16_t code);
  void pickDataFolder();
  void pickBackupFolder();
  void save();
  void close();
  void queryClose();  // the window's close box: asks as Close does

 private:
  void pickFolder(TextBox& box);
  bool marksChanged(const TextBox& box) const;
  std::string unwritableFields() const;
  std::string badNumbers() const;
  App& m_app;
  SettingsValues m_shown;  // what the controls showed when filled, or when last saved
};

}  // namespace vz
