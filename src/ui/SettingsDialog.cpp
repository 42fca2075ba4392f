#include "ui/SettingsDialog.h"

#include <exception>
#include <string>
#include <tuple>
#include <utility>

#include "base/App.h"
#include "base/Language.h"
#include "base/ProgramFolder.h"
#include "config/NumberSetting.h"
#include "config/PathChecks.h"
#include "ui/FolderCheck.h"
#include "ui/FolderPicker.h"

namespace vz {

namespace {

// The dialog's texts. The original's exist only in Dutch, German and English (French and
// Italian read English); the monitoring tab's texts are in all five languages.
struct Texts {
  Text5 sluiten{"Sluiten", "Close", "Schließen", "Close", "Close"};
  Text5 opslaan{"Opslaan", "Save", "Ablegen", "Save", "Save"};
  Text5 caption{"Systeem Instellingen", "System Configuration", "Systemkonfiguration", "System Configuration",
                "System Configuration"};
  Text5 redials{"Aantal keren opnieuw proberen bellen via modem:", "Count of repeat number dialing:",
                "Anzahl der wiederholten Anwahlen:", "Count of repeat number dialing:",
                "Count of repeat number dialing:"};
  Text5 herhaal{"Aantal keren bestanden ophalen bij fout:", "Count of repeat file received after failed:",
                "Anzahl der wiederholten Datenblocks nach Versagen:",
                "Count of repeat file received after failed:", "Count of repeat file received after failed:"};
  Text5 prifix{"Prifix nummer:", "Prifix dialnumber:", "Dialnumber Prifix:", "Prifix dialnumber:",
               "Prifix dialnumber:"};
  Text5 taal{"Taal:", "Language:", "Sprache:", "Language:", "Language:"};
  Text5 analyse{"Bestanden controleren op '0' tellingen", "Files after receive check on '0' counts",
                "Akten, nachdem Überprüfung auf empfangen Sie, '0'zählt",
                "Files after receive check on '0' counts", "Files after receive check on '0' counts"};
  Text5 dataMap{"Data map:", "Data Directory:", "Daten Verzeichnis:", "Data Directory:", "Data Directory:"};
  Text5 backupMap{"Data Backup map:", "Backup Directory:", "Daten Back Verzeichnis:", "Backup Directory:",
                  "Backup Directory:"};
  Text5 monitorTab{"  Bewaking  ", "  Monitoring  ", "  Überwachung  ", "  Surveillance  ",
                   "  Monitoraggio  "};
  Text5 staleDays{"Dagen zonder nieuwe data voor een alarm (0 = geen alarm):",
                  "Days without new data before an alert (0 = no alerts):",
                  "Tage ohne neue Daten vor einer Warnung (0 = keine Warnungen):",
                  "Jours sans nouvelles données avant une alerte (0 = pas d'alertes) :",
                  "Giorni senza nuovi dati prima di un avviso (0 = nessun avviso):"};
  Text5 alertAddress{"Alarm e-mailadres (leeg: de adressen van de lokatie):",
                     "Alert e-mail address (empty: the location's addresses):",
                     "Warnungs-E-Mail-Adresse (leer: die Adressen des Standorts):",
                     "Adresse e-mail des alertes (vide : les adresses du site) :",
                     "Indirizzo e-mail degli avvisi (vuoto: gli indirizzi della postazione):"};
  Text5 linesAtOnce{"Aantal lijnen tegelijk:", "Lines served at once:", "Gleichzeitig bediente Leitungen:",
                    "Lignes servies en même temps :", "Linee servite contemporaneamente:"};
  Text5 statusFolder{"Map voor de statuspagina's (leeg: geen):", "Status site folder (empty: none):",
                     "Ordner der Statusseiten (leer: keine):", "Dossier du site d'état (vide : aucun) :",
                     "Cartella del sito di stato (vuoto: nessuno):"};
  Text5 metricsFolder{
      "Map voor Prometheus-metrieken (leeg: geen):", "Prometheus metrics folder (empty: none):",
      "Ordner der Prometheus-Metriken (leer: keine):", "Dossier des métriques Prometheus (vide : aucun) :",
      "Cartella delle metriche Prometheus (vuoto: nessuna):"};
  Text5 retryRounds{
      "Herhaalrondes voor mislukte lokaties (0 = geen):", "Retry rounds for failed locations (0 = none):",
      "Wiederholungsrunden für fehlgeschlagene Standorte (0 = keine):",
      "Tours de reprise des sites en échec (0 = aucun) :",
      "Giri di ripetizione per le postazioni fallite (0 = nessuno):"};
  Text5 retryWaitMinutes{"Minuten voor een herhaalronde:", "Minutes before a retry round:",
                         "Minuten vor einer Wiederholungsrunde:", "Minutes avant un tour de reprise :",
                         "Minuti prima di un giro di ripetizione:"};
  Text5 badNumbers{"Vul hier een geheel getal binnen het bereik in:\r\n\r\n",
                   "Enter a whole number within the range here:\r\n\r\n",
                   "Bitte hier eine ganze Zahl im Bereich eingeben:\r\n\r\n",
                   "Entrez ici un nombre entier dans la plage :\r\n\r\n",
                   "Inserire qui un numero intero nell'intervallo:\r\n\r\n"};
  Text5 changed{"Bestanden zijn gewijzigd\r\nEerst opslaan?", "Data has changed\r\nSave first?",
                "Daten wurden geändert\r\nZuerst speichern?",
                "Les données ont changé\r\nEnregistrer d'abord ?", "I dati sono cambiati\r\nSalvare prima?"};
  Text5 unwritable{"Komma's en regeleinden zijn niet toegestaan in:\r\n\r\n",
                   "Commas and line breaks are not allowed in:\r\n\r\n",
                   "Kommas und Zeilenumbrüche sind nicht erlaubt in:\r\n\r\n",
                   "Les virgules et les retours à la ligne ne sont pas permis dans :\r\n\r\n",
                   "Virgole e a capo non sono ammessi in:\r\n\r\n"};
  Text5 dialString{"alleen cijfers, * # W P T + ! en spatie", "only digits, * # W P T + ! and space",
                   "nur Ziffern, * # W P T + ! und Leerzeichen",
                   "seulement des chiffres, * # W P T + ! et l'espace", "solo cifre, * # W P T + ! e spazio"};
  Text5 notInList{"Deze waarden staan niet in de keuzelijst en blijven bewaard:\r\n\r\n",
                  "These values are not in the pick list and are kept as they are:\r\n\r\n",
                  "Diese Werte stehen nicht in der Auswahlliste und bleiben erhalten:\r\n\r\n",
                  "Ces valeurs ne figurent pas dans la liste et sont conservées :\r\n\r\n",
                  "Questi valori non sono nell'elenco e vengono mantenuti:\r\n\r\n"};
};
const Texts kTexts;

// The message the location dialog gives for a comma in a phone number.
constexpr const char* kCommaMessage =
    "Er mogen geen komma's in het telefoonnummer staan!\r\nGebruik een W i.p.v een komma!";

// A stored value put into a pick list; an empty value counts as chosen.
bool choose(ComboBox& list, const std::string& value) {
  return chooseItem(list, value) || value.empty();
}

// Folders stand in the system's own form: the user's home takes the place of drive C:.
std::string withoutColon(std::string s) {
  while (!s.empty() && (s.back() == ':' || s.back() == ' ')) s.pop_back();
  return s;
}

std::string defaultDataMap() {
  return joinPath(homeFolder(), "VRQ_DATA") + kSep;
}

}  // namespace

SettingsDialog::SettingsDialog(App& app) : m_app(app) {
  CboRedial.items = numberItems(1, 6);
  CboAantalHerhaal.items = numberItems(1, 6);
  CboTaal.items = {"UK", "NL", "DL", "FR", "IT"};
  CboSpeaker.items = numberItems(0, 3);
  txtPrifix.maxLength = 25;
  txtBlacklist.maxLength = 25;
  txtDataMap.readOnly = true;
  txtDataBackupMap.readOnly = true;
  txtPassword.password = true;
  txtStaleDays.maxLength = 3;
  txtLinesAtOnce.maxLength = 2;
  txtRetryRounds.maxLength = 1;
  txtRetryWait.maxLength = 3;
}

void SettingsDialog::Form_Load() {
  try {
    InitTeksten();
    VulVelden();
  } catch (const std::exception& e) {
    m_app.host.messageBox(e.what());
  }
}

void SettingsDialog::InitTeksten() {
  const std::string& lang = m_app.settings.language;
  Cmdsluiten.caption = kTexts.sluiten.in(lang);
  CmdOpslaan.caption = kTexts.opslaan.in(lang);
  Caption = kTexts.caption.in(lang);
  lblRedial.caption = kTexts.redials.in(lang);
  lblAantalHerhaal.caption = kTexts.herhaal.in(lang);
  lblPrifix.caption = kTexts.prifix.in(lang);
  lblTaal.caption = kTexts.taal.in(lang);
  ChkAnalyse.caption = kTexts.analyse.in(lang);
  lblDataMap.caption = kTexts.dataMap.in(lang);
  lblDataBackupMap.caption = kTexts.backupMap.in(lang);
  TabCaptions[2] = kTexts.monitorTab.in(lang);
  lblStaleDays.caption = kTexts.staleDays.in(lang);
  lblAlertAddress.caption = kTexts.alertAddress.in(lang);
  lblLinesAtOnce.caption = kTexts.linesAtOnce.in(lang);
  lblStatusDir.caption = kTexts.statusFolder.in(lang);
  lblPrometheusDir.caption = kTexts.metricsFolder.in(lang);
  lblRetryRounds.caption = kTexts.retryRounds.in(lang);
  lblRetryWait.caption = kTexts.retryWaitMinutes.in(lang);
}

void SettingsDialog::VulVelden() {
  // The file's values: not the flag menu's language, nor the window's own analysis switch.
  const SystemSettings& s = m_app.settingsInFile ? *m_app.settingsInFile : m_app.settings;
  const std::string& lang = m_app.settings.language;
  std::string notInList;
  auto fill = [&](ComboBox& list, const Label& label, const std::string& value) {
    if (choose(list, value)) return;
    notInList += "- " + label.caption + " " + value + "\r\n";
  };
  m_app.host.setBusyPointer(true);
  try {
    fill(CboTaal, lblTaal, s.language.empty() ? "UK" : s.language);
    Change(txtDataMap, s.dataFolder.empty() ? defaultDataMap() : s.dataFolder);
    Change(txtDataBackupMap,
           s.backupDataFolder.empty() ? joinPath(defaultDataMap(), "BAK") + kSep : s.backupDataFolder);
    Change(txtPrifix, s.dialPrefix);
    fill(CboRedial, lblRedial, s.redials.empty() ? "1" : s.redials);
    fill(CboAantalHerhaal, lblAantalHerhaal, s.fetchPasses == 0 ? "1" : std::to_string(s.fetchPasses));
    ChkAnalyse.checked = s.analyse == OnOff::On;
    fill(CboSpeaker, lblSpeaker, s.speakerVolume);
    Change(txtBlacklist, s.blacklistReset);
    Change(txtsmtp, s.smtpServer);
    Change(txtUserID, s.smtpUser);
    Change(txtPassword, s.smtpPassword);
    Change(txtMailafzender, s.mailFrom);
    Change(txtMailOnderwerp, s.mailSubject);
    Change(txtStaleDays, std::to_string(s.staleDays));
    Change(txtAlertAddress, s.alertAddress);
    Change(txtLinesAtOnce, std::to_string(s.linesAtOnce));
    Change(txtStatusDir, s.statusFolder);
    Change(txtPrometheusDir, s.metricsFolder);
    Change(txtRetryRounds, std::to_string(s.retryRounds));
    Change(txtRetryWait, std::to_string(s.retryWaitMinutes));
    Gewijzigd = false;
    m_shown = values();
  } catch (const std::exception& e) {
    m_app.host.setBusyPointer(false);
    m_app.host.messageBox(e.what());
    return;
  }
  m_app.host.setBusyPointer(false);
  // A value the lists do not offer is kept and saved back unchanged; the operator is told
  // once instead of finding the other boxes left empty.
  if (!notInList.empty())
    m_app.host.messageBox(kTexts.notInList.in(lang) + notInList, MsgButtons::Ok, MsgIcon::Information);
}

bool SettingsDialog::raisesFlag(const TextBox& box) const {
  return &box == &txtDataMap || &box == &txtDataBackupMap || &box == &txtsmtp || &box == &txtUserID ||
         &box == &txtPassword || &box == &txtMailafzender || &box == &txtMailOnderwerp ||
         &box == &txtStaleDays || &box == &txtAlertAddress || &box == &txtLinesAtOnce ||
         &box == &txtStatusDir || &box == &txtPrometheusDir || &box == &txtRetryRounds ||
         &box == &txtRetryWait;
}

void SettingsDialog::Change(TextBox& box, const std::string& text) {
  if (box.text == text) return;
  box.text = text;
  if (raisesFlag(box)) Gewijzigd = true;
}

void SettingsDialog::Pick(ComboBox& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.items.size())) return;
  list.listIndex = index;
  list.text = list.items[static_cast<size_t>(index)];
  if (&list == &CboTaal || &list == &CboRedial || &list == &CboAantalHerhaal) Gewijzigd = true;
}

void SettingsDialog::ChkAnalyse_Click(bool checked) {
  ChkAnalyse.checked = checked;
  Gewijzigd = true;
}

uint16_t SettingsDialog::txtPrifix_KeyPress(uint16_t code) {
  Gewijzigd = true;
  const uint16_t use = KeyFilterDialString(code);
  if (use != 0) return use;
  // A key the dial string cannot hold is said, not dropped without a word.
  if (code == ',')
    m_app.host.messageBox(kCommaMessage);
  else
    m_app.host.messageBox(
        withoutColon(lblPrifix.caption) + ": " + kTexts.dialString.in(m_app.settings.language),
        MsgButtons::Ok, MsgIcon::Information);
  return 0;
}

uint16_t SettingsDialog::txtNumber_KeyPress(uint16_t code) {
  return KeyFilterDigits(code);
}

void SettingsDialog::pickFolder(TextBox& box) {
  FolderPicker picker(m_app);
  picker.NewPath = box.text;
  picker.Form_Load();
  m_app.host.showModal(picker);
  if (!picker.Closed) picker.Form_QueryUnload();
  if (!picker.NewPath.empty()) Change(box, picker.NewPath);
}

void SettingsDialog::CmdBestand_Click() {
  pickFolder(txtDataMap);
}
void SettingsDialog::CmdBestand1_Click() {
  pickFolder(txtDataBackupMap);
}

SettingsValues SettingsDialog::values() const {
  SettingsValues v;
  v.dataFolder = txtDataMap.text;
  v.backupDataFolder = txtDataBackupMap.text;
  v.dialPrefix = txtPrifix.text;
  v.fetchPasses = CboAantalHerhaal.text;
  v.language = CboTaal.text;
  v.redials = CboRedial.text;
  v.analyse = ChkAnalyse.checked;
  v.speakerVolume = CboSpeaker.text;
  v.blacklistReset = txtBlacklist.text;
  v.smtpServer = txtsmtp.text;
  v.smtpUser = txtUserID.text;
  v.smtpPassword = txtPassword.text;
  v.mailFrom = txtMailafzender.text;
  v.mailSubject = txtMailOnderwerp.text;
  v.staleDays = wholeNumberIn(txtStaleDays.text, kStaleDaysRange).value_or(m_app.settings.staleDays);
  v.alertAddress = txtAlertAddress.text;
  v.linesAtOnce = wholeNumberIn(txtLinesAtOnce.text, kLinesAtOnceRange).value_or(m_app.settings.linesAtOnce);
  v.statusFolder = txtStatusDir.text;
  v.metricsFolder = txtPrometheusDir.text;
  v.retryRounds = wholeNumberIn(txtRetryRounds.text, kRetryRoundsRange).value_or(m_app.settings.retryRounds);
  v.retryWaitMinutes =
      wholeNumberIn(txtRetryWait.text, kRetryWaitRange).value_or(m_app.settings.retryWaitMinutes);
  // Set in the file only; the dialog keeps it as read.
  v.keepDays = m_app.settings.keepDays;
  // Not a control of the dialog: the window's place is kept as the file holds it.
  v.windowPlace = m_app.settingsInFile ? m_app.settingsInFile->windowPlace : m_app.settings.windowPlace;
  return v;
}

// The settings file cannot hold a comma or a line break in a value: its reader stops at
// that line, and every setting after it would be lost on the next start.
std::string SettingsDialog::unwritableFields() const {
  const std::pair<const Label*, const std::string*> fields[] = {{&lblDataMap, &txtDataMap.text},
                                                                {&lblDataBackupMap, &txtDataBackupMap.text},
                                                                {&lblPrifix, &txtPrifix.text},
                                                                {&lblAantalHerhaal, &CboAantalHerhaal.text},
                                                                {&lblTaal, &CboTaal.text},
                                                                {&lblRedial, &CboRedial.text},
                                                                {&lblSpeaker, &CboSpeaker.text},
                                                                {&lblBlacklist, &txtBlacklist.text},
                                                                {&lblsmtp, &txtsmtp.text},
                                                                {&lblUserID, &txtUserID.text},
                                                                {&lblPassword, &txtPassword.text},
                                                                {&lblMailafzender, &txtMailafzender.text},
                                                                {&lblMailOnderwerp, &txtMailOnderwerp.text},
                                                                {&lblAlertAddress, &txtAlertAddress.text},
                                                                {&lblStatusDir, &txtStatusDir.text},
                                                                {&lblPrometheusDir, &txtPrometheusDir.text}};
  std::string lines;
  for (const auto& [label, text] : fields)
    if (text->find_first_of(",\r\n") != std::string::npos) lines += "- " + label->caption + "\r\n";
  return lines;
}

// A number the program cannot use is refused here rather than read back as something else.
std::string SettingsDialog::badNumbers() const {
  const std::tuple<const Label*, const TextBox*, NumberRange> fields[] = {
      {&lblStaleDays, &txtStaleDays, kStaleDaysRange},
      {&lblLinesAtOnce, &txtLinesAtOnce, kLinesAtOnceRange},
      {&lblRetryRounds, &txtRetryRounds, kRetryRoundsRange},
      {&lblRetryWait, &txtRetryWait, kRetryWaitRange}};
  std::string lines;
  for (const auto& [label, box, range] : fields)
    if (!wholeNumberIn(box->text, range))
      lines += "- " + label->caption + " " + box->text + " (" + std::to_string(range.min) + " - " +
               std::to_string(range.max) + ")\r\n";
  return lines;
}

bool SettingsDialog::writeSettings() {
  const std::string& lang = m_app.settings.language;
  const std::string numbers = badNumbers();
  if (!numbers.empty()) {
    m_app.host.messageBox(kTexts.badNumbers.in(lang) + numbers, MsgButtons::Ok, MsgIcon::Exclamation);
    return false;
  }
  const std::string bad = unwritableFields();
  if (!bad.empty()) {
    m_app.host.messageBox(kTexts.unwritable.in(lang) + bad, MsgButtons::Ok, MsgIcon::Exclamation);
    return false;
  }
  if (!isDialString(txtPrifix.text)) {
    m_app.host.messageBox(withoutColon(lblPrifix.caption) + ": " + kTexts.dialString.in(lang), MsgButtons::Ok,
                          MsgIcon::Exclamation);
    return false;
  }
  const std::string folders = FolderProblems(lang, txtDataMap.text, txtDataBackupMap.text);
  if (!folders.empty()) {
    m_app.host.messageBox(CannotUseText(lang) + folders, MsgButtons::Ok, MsgIcon::Exclamation);
    return false;
  }
  if (!vz::writeSettings(m_app, values())) return false;
  Gewijzigd = false;
  m_shown = values();
  return true;
}

void SettingsDialog::CmdOpslaan_Click() {
  writeSettings();
}

bool SettingsDialog::ControleerVelden() {
  try {
    const bool nl = isDutch(m_app.settings.language);
    std::string missing;
    if (txtDataMap.text.empty()) missing += nl ? " - Datamap\r\n" : " - Data directory\r\n";
    if (txtDataBackupMap.text.empty())
      missing += nl ? " - Data backup map\r\n" : " - Data backup directory\r\n";
    if (missing.empty()) return true;
    m_app.host.messageBox(
        (nl ? "De volgende velden zijn niet of niet juist ingevuld:\r\n" : "Fields are empty:\r\n") + missing,
        MsgButtons::Ok, MsgIcon::Information);
  } catch (const std::exception& e) {
    m_app.host.messageBox(e.what());
  }
  return false;
}

bool SettingsDialog::TestGewijzigd() {
  // Asked only when Save would write something else than the dialog showed when it opened.
  if (values() == m_shown) return true;
  const std::string question = kTexts.changed.in(m_app.settings.language);
  if (m_app.host.messageBox(question, MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes) return true;
  if (!ControleerVelden()) return false;
  // A failed write has been reported; staying open keeps the operator's changes.
  return writeSettings();
}

void SettingsDialog::Cmdsluiten_Click() {
  if (TestGewijzigd()) Closed = true;
}

void SettingsDialog::Form_QueryUnload() {
  if (TestGewijzigd()) Closed = true;
}

}  // namespace vz
