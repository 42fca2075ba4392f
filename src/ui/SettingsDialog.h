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
  std::string Caption = "Systeem Instellingen";
  std::array<std::string, 3> TabCaptions{"  Algemeen  ", "  Email instellingen ", "  Bewaking  "};
  Button CmdOpslaan{"Opslaan"};
  Button Cmdsluiten{"Sluiten"};

  // Tab "  Algemeen  "
  Label lblRedial{"Aantal keren opnieuw proberen bellen via modem:"};
  ComboBox CboRedial;
  Label lblAantalHerhaal{"Aantal keren bestanden ophalen bij fout:"};
  ComboBox CboAantalHerhaal;
  Label lblPrifix{"Prifix nummer:"};
  TextBox txtPrifix;
  Label lblTaal{"Taal:"};
  ComboBox CboTaal;
  CheckBox ChkAnalyse;
  Label lblBlacklist{"Modem Blacklist Reset string:"};
  TextBox txtBlacklist;
  Label lblSpeaker{"Modem Speaker Volume:"};
  ComboBox CboSpeaker;
  Label lblDataMap{"Data map:"};
  TextBox txtDataMap;
  Button CmdBestand{"..."};
  Label lblDataBackupMap{"Data Backup map:"};
  TextBox txtDataBackupMap;
  Button CmdBestand1{"..."};

  // Tab "  Email instellingen "
  Label lblsmtp{"SMTP server:"};
  TextBox txtsmtp;
  Label lblUserID{"Gebruikers ID:"};
  TextBox txtUserID;
  Label lblPassword{"Wachtwoord:"};
  TextBox txtPassword;
  Label lblMailafzender{"Mailadres afzender:"};
  TextBox txtMailafzender;
  Label lblMailOnderwerp{"Mail onderwerp:"};
  TextBox txtMailOnderwerp;

  // Tab "  Bewaking  ": stale-location alerts and lines served at once
  Label lblStaleDays{"Dagen zonder nieuwe data voor een alarm (0 = geen alarm):"};
  TextBox txtStaleDays;
  Label lblAlertAddress{"Alarm e-mailadres (leeg: de adressen van de lokatie):"};
  TextBox txtAlertAddress;
  Label lblLinesAtOnce{"Aantal lijnen tegelijk:"};
  TextBox txtLinesAtOnce;
  Label lblStatusDir{"Map voor de statuspagina's (leeg: geen):"};
  TextBox txtStatusDir;
  Label lblPrometheusDir{"Map voor Prometheus-metrieken (leeg: geen):"};
  TextBox txtPrometheusDir;
  Label lblRetryRounds{"Herhaalrondes voor mislukte lokaties (0 = geen):"};
  TextBox txtRetryRounds;
  Label lblRetryWait{"Minuten voor een herhaalronde:"};
  TextBox txtRetryWait;

  // ---- window state -----------------------------------------------------------
  bool Gewijzigd = false;  // unsaved changes
  bool Closed = false;     // set when the dialog is to close; the view then closes it

  // ---- behaviour --------------------------------------------------------------
  void Form_Load();  // InitTeksten, VulVelden
  void InitTeksten();
  void VulVelden();
  bool TestGewijzigd();     // true when the dialog may close
  bool ControleerVelden();  // true when both folders are filled
  bool writeSettings();     // writes the file from the controls; true on success
  SettingsValues values() const;

  // ---- events -------------------------------------------------------------------
  // A text box's text changed (typed, pasted or set by the dialog itself).
  void Change(TextBox& box, const std::string& text);
  // A pick from a list; index into the list's items.
  void Pick(ComboBox& list, int index);
  void ChkAnalyse_Click(bool checked);
  // A key typed into the prefix box: the code to use, 0 to swallow the key.
  uint16_t txtPrifix_KeyPress(uint16_t code);
  // A key typed into one of the number boxes (days, lines): digits and control keys only.
  uint16_t txtNumber_KeyPress(uint16_t code);
  void CmdBestand_Click();
  void CmdBestand1_Click();
  void CmdOpslaan_Click();
  void Cmdsluiten_Click();
  void Form_QueryUnload();  // the window's close box: asks as Close does

 private:
  void pickFolder(TextBox& box);
  bool raisesFlag(const TextBox& box) const;
  std::string unwritableFields() const;
  std::string badNumbers() const;
  App& m_app;
  SettingsValues m_shown;  // what the controls showed when filled, or when last saved
};

}  // namespace vz
