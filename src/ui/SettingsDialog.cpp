/*
 * Drives the system settings dialog. fillFields copies the stored settings into its boxes and pick
 * lists, and the edit, pick, key-filter and folder-picker methods change them and raise the
 * changed flag. values gathers the boxes back into a SettingsValues. writeSettings checks that
 * gathered form in a fixed order before anything is written, and mayClose compares it with the
 * snapshot m_shown taken when the fields were filled, asking to save only when the two differ.
 */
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
  Text5 close{"Sluiten", "Close", "Schließen", "Close", "Close"};
  Text5 save{"Opslaan", "Save", "Ablegen", "Save", "Save"};
  Text5 caption{"Systeem Instellingen", "System Configuration", "Systemkonfiguration", "System Configuration",
                "System Configuration"};
  Text5 redials{"Aantal keren opnieuw proberen bellen via modem:", "Count of repeat number dialing:",
                "Anzahl der wiederholten Anwahlen:", "Count of repeat number dialing:",
                "Count of repeat number dialing:"};
  Text5 fetchPasses{
      "Aantal keren bestanden ophalen bij fout:", "Count of repeat file received after failed:",
      "Anzahl der wiederholten Datenblocks nach Versagen:", "Count of repeat file received after failed:",
      "Count of repeat file received after failed:"};
  Text5 dialPrefix{"Prifix nummer:", "Prifix dialnumber:", "Dialnumber Prifix:", "Prifix dialnumber:",
                   "Prifix dialnumber:"};
  Text5 language{"Taal:", "Language:", "Sprache:", "Language:", "Language:"};
  Text5 analyse{"Bestanden controleren op '0' tellingen", "Files after receive check on '0' counts",
                "Akten, nachdem Überprüfung auf empfangen Sie, '0'zählt",
                "Files after receive check on '0' counts", "Files after receive check on '0' counts"};
  Text5 dataFolder{
      "Data map:", "Data Directory:", "Daten Verzeichnis:", "Data Directory:", "Data Directory:"};
  Text5 backupFolder{"Data Backup map:", "Backup Directory:", "Daten Back Verzeichnis:", "Backup Directory:",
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
// One shared instance of the text table, built once for every dialog.
const Texts kTexts;

// The message the location dialog gives for a comma in a phone number.
constexpr const char* kCommaMessage =
    "Er mogen geen komma's in het telefoonnummer staan!\r\nGebruik een W i.p.v een komma!";

// A stored value put into a pick list; an empty value counts as chosen.
bool choose(ComboBox& list, const std::string& value) {
  // chooseItem is tried first, so an empty value is still selected when the list holds one. Either
  // way, an empty value is never reported as missing from the list.
  return chooseItem(list, value) || value.empty();
}

// Folders stand in the system's own form: the user's home takes the place of drive C:.
std::string withoutColon(std::string s) {
  while (!s.empty() && (s.back() == ':' || s.back() == ' ')) s.pop_back();
  return s;
}

std::string defaultDataFolder() {
  // The home folder's VRQ_DATA with a trailing separator, used when the file names no data folder;
  // the backup default is BAK inside it.
  return joinPath(homeFolder(), "VRQ_DATA") + kSep;
}

}  // namespace

SettingsDialog::SettingsDialog(App& app) : m_app(app) {
  // The pick lists hold what numberItems gives for these bounds; fillFields reports any stored
  // value they lack.
  redials.items = numberItems(1, 6);
  fetchPasses.items = numberItems(1, 6);
  language.items = {"UK", "NL", "DL", "FR", "IT"};
  speakerVolume.items = numberItems(0, 3);
  dialPrefix.maxLength = 25;
  blacklistReset.maxLength = 25;
  // The folder boxes are read-only to typing; fillFields and pickFolder set them through edit.
  dataFolder.readOnly = true;
  backupDataFolder.readOnly = true;
  smtpPassword.password = true;
  // The number boxes are kept short, and badNumbers still checks each one against its range before
  // saving.
  staleDays.maxLength = 3;
  linesAtOnce.maxLength = 2;
  retryRounds.maxLength = 1;
  retryWaitMinutes.maxLength = 3;
}

void SettingsDialog::load() {
  // An exception from the texts or the fields is shown to the operator as its message.
  try {
    showTexts();
    fillFields();
  } catch (const std::exception& e) {
    m_app.host.messageBox(e.what());
  }
}

void SettingsDialog::showTexts() {
  const std::string& lang = m_app.settings.language;
  closeButton.caption = kTexts.close.in(lang);
  saveButton.caption = kTexts.save.in(lang);
  caption = kTexts.caption.in(lang);
  redialsLabel.caption = kTexts.redials.in(lang);
  fetchPassesLabel.caption = kTexts.fetchPasses.in(lang);
  dialPrefixLabel.caption = kTexts.dialPrefix.in(lang);
  languageLabel.caption = kTexts.language.in(lang);
  analyse.caption = kTexts.analyse.in(lang);
  dataFolderLabel.caption = kTexts.dataFolder.in(lang);
  backupDataFolderLabel.caption = kTexts.backupFolder.in(lang);
  // Only the third tab's caption is set here; the others are left as they stand.
  tabCaptions[2] = kTexts.monitorTab.in(lang);
  staleDaysLabel.caption = kTexts.staleDays.in(lang);
  alertAddressLabel.caption = kTexts.alertAddress.in(lang);
  linesAtOnceLabel.caption = kTexts.linesAtOnce.in(lang);
  statusFolderLabel.caption = kTexts.statusFolder.in(lang);
  metricsFolderLabel.caption = kTexts.metricsFolder.in(lang);
  retryRoundsLabel.caption = kTexts.retryRounds.in(lang);
  retryWaitLabel.caption = kTexts.retryWaitMinutes.in(lang);
}

void SettingsDialog::fillFields() {
  // The file's values: not the flag menu's language, nor the window's own analysis switch.
  const SystemSettings& s = m_app.settingsInFile ? *m_app.settingsInFile : m_app.settings;
  const std::string& lang = m_app.settings.language;
  std::string notInList;
  // Collects one line per pick list that lacks its stored value, for a single message after
  // filling.
  auto fill = [&](ComboBox& list, const Label& label, const std::string& value) {
    if (choose(list, value)) return;
    notInList += "- " + label.caption + " " + value + "\r\n";
  };
  m_app.host.setBusyPointer(true);
  try {
    // Defaults stand in for empty stored values: language UK, redials 1, and a fetch-pass count of
    // 0 shows as 1.
    fill(language, languageLabel, s.language.empty() ? "UK" : s.language);
    edit(dataFolder, s.dataFolder.empty() ? defaultDataFolder() : s.dataFolder);
    edit(backupDataFolder,
         s.backupDataFolder.empty() ? joinPath(defaultDataFolder(), "BAK") + kSep : s.backupDataFolder);
    edit(dialPrefix, s.dialPrefix);
    fill(redials, redialsLabel, s.redials.empty() ? "1" : s.redials);
    fill(fetchPasses, fetchPassesLabel, s.fetchPasses == 0 ? "1" : std::to_string(s.fetchPasses));
    analyse.checked = s.analyse == OnOff::On;
    fill(speakerVolume, speakerVolumeLabel, s.speakerVolume);
    edit(blacklistReset, s.blacklistReset);
    edit(smtpServer, s.smtpServer);
    edit(smtpUser, s.smtpUser);
    edit(smtpPassword, s.smtpPassword);
    edit(mailFrom, s.mailFrom);
    edit(mailSubject, s.mailSubject);
    edit(staleDays, std::to_string(s.staleDays));
    edit(alertAddress, s.alertAddress);
    edit(linesAtOnce, std::to_string(s.linesAtOnce));
    edit(statusFolder, s.statusFolder);
    edit(metricsFolder, s.metricsFolder);
    edit(retryRounds, std::to_string(s.retryRounds));
    edit(retryWaitMinutes, std::to_string(s.retryWaitMinutes));
    // The edits above may have set changed, so it is cleared here. m_shown records what the dialog
    // now shows, so mayClose later compares against this state.
    changed = false;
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

bool SettingsDialog::marksChanged(const TextBox& box) const {
  // The text boxes whose edits raise changed. dialPrefix is absent; its key filter marks the
  // dialog changed on every key instead.
  return &box == &dataFolder || &box == &backupDataFolder || &box == &smtpServer || &box == &smtpUser ||
         &box == &smtpPassword || &box == &mailFrom || &box == &mailSubject || &box == &staleDays ||
         &box == &alertAddress || &box == &linesAtOnce || &box == &statusFolder || &box == &metricsFolder ||
         &box == &retryRounds || &box == &retryWaitMinutes;
}

void SettingsDialog::edit(TextBox& box, const std::string& text) {
  // An unchanged text neither assigns nor marks the dialog changed, so refilling with the same
  // values is silent.
  if (box.text == text) return;
  box.text = text;
  if (marksChanged(box)) changed = true;
}

void SettingsDialog::pick(ComboBox& list, int index) {
  // An index outside the items is ignored. Only the language, redials and fetch-passes lists mark
  // the dialog changed.
  if (index < 0 || index >= static_cast<int>(list.items.size())) return;
  list.listIndex = index;
  list.text = list.items[static_cast<size_t>(index)];
  if (&list == &language || &list == &redials || &list == &fetchPasses) changed = true;
}

void SettingsDialog::setAnalyse(bool checked) {
  analyse.checked = checked;
  // The dialog is marked changed even when the box already held that state.
  changed = true;
}

uint16_t SettingsDialog::filterDialPrefixKey(uint16_t code) {
  // Every key marks the dialog changed, even a key that is refused.
  changed = true;
  const uint16_t use = KeyFilterDialString(code);
  // A nonzero result is the key to insert; 0 swallows the key after the message below.
  if (use != 0) return use;
  // A key the dial string cannot hold is said, not dropped without a word.
  if (code == ',')
    m_app.host.messageBox(kCommaMessage);
  else
    m_app.host.messageBox(
        withoutColon(dialPrefixLabel.caption) + ": " + kTexts.dialString.in(m_app.settings.language),
        MsgButtons::Ok, MsgIcon::Information);
  return 0;
}

uint16_t SettingsDialog::filterNumberKey(uint16_t code) {
  // Unlike the dial prefix filter, this filter neither marks the dialog changed nor shows a
  // message.
  return KeyFilterDigits(code);
}

void SettingsDialog::pickFolder(TextBox& box) {
  FolderPicker picker(m_app);
  picker.pickedFolder = box.text;
  picker.load();
  m_app.host.showModal(picker);
  // If the modal loop ended without the picker closing itself, the picker's own close handling is
  // run here.
  if (!picker.closed) picker.queryClose();
  // An empty pick leaves the box as it was, and the same folder picked again does not mark the
  // dialog changed.
  if (!picker.pickedFolder.empty()) edit(box, picker.pickedFolder);
}

void SettingsDialog::pickDataFolder() {
  pickFolder(dataFolder);
}
void SettingsDialog::pickBackupFolder() {
  pickFolder(backupDataFolder);
}

SettingsValues SettingsDialog::values() const {
  SettingsValues v;
  v.dataFolder = dataFolder.text;
  v.backupDataFolder = backupDataFolder.text;
  v.dialPrefix = dialPrefix.text;
  v.fetchPasses = fetchPasses.text;
  v.language = language.text;
  v.redials = redials.text;
  v.analyse = analyse.checked;
  v.speakerVolume = speakerVolume.text;
  v.blacklistReset = blacklistReset.text;
  v.smtpServer = smtpServer.text;
  v.smtpUser = smtpUser.text;
  v.smtpPassword = smtpPassword.text;
  v.mailFrom = mailFrom.text;
  v.mailSubject = mailSubject.text;
  // A number box that does not parse within its range falls back to the value in use; for example,
  // staleDays "abc" yields m_app.settings.staleDays.
  v.staleDays = wholeNumberIn(staleDays.text, kStaleDaysRange).value_or(m_app.settings.staleDays);
  v.alertAddress = alertAddress.text;
  v.linesAtOnce = wholeNumberIn(linesAtOnce.text, kLinesAtOnceRange).value_or(m_app.settings.linesAtOnce);
  v.statusFolder = statusFolder.text;
  v.metricsFolder = metricsFolder.text;
  v.retryRounds = wholeNumberIn(retryRounds.text, kRetryRoundsRange).value_or(m_app.settings.retryRounds);
  v.retryWaitMinutes =
      wholeNumberIn(retryWaitMinutes.text, kRetryWaitRange).value_or(m_app.settings.retryWaitMinutes);
  // Set in the file only; the dialog keeps it as read.
  v.keepDays = m_app.settings.keepDays;
  // Not a control of the dialog: the window's place is kept as the file holds it.
  v.windowPlace = m_app.settingsInFile ? m_app.settingsInFile->windowPlace : m_app.settings.windowPlace;
  return v;
}

// The settings file cannot hold a comma or a line break in a value: its reader stops at
// that line, and every setting after it would be lost on the next start.
std::string SettingsDialog::unwritableFields() const {
  // The numeric boxes are left out here because badNumbers covers them.
  const std::pair<const Label*, const std::string*> fields[] = {
      {&dataFolderLabel, &dataFolder.text},       {&backupDataFolderLabel, &backupDataFolder.text},
      {&dialPrefixLabel, &dialPrefix.text},       {&fetchPassesLabel, &fetchPasses.text},
      {&languageLabel, &language.text},           {&redialsLabel, &redials.text},
      {&speakerVolumeLabel, &speakerVolume.text}, {&blacklistResetLabel, &blacklistReset.text},
      {&smtpServerLabel, &smtpServer.text},       {&smtpUserLabel, &smtpUser.text},
      {&smtpPasswordLabel, &smtpPassword.text},   {&mailFromLabel, &mailFrom.text},
      {&mailSubjectLabel, &mailSubject.text},     {&alertAddressLabel, &alertAddress.text},
      {&statusFolderLabel, &statusFolder.text},   {&metricsFolderLabel, &metricsFolder.text}};
  std::string lines;
  for (const auto& [label, text] : fields)
    if (text->find_first_of(",\r\n") != std::string::npos) lines += "- " + label->caption + "\r\n";
  return lines;
}

// A number the program cannot use is refused here rather than read back as something else.
std::string SettingsDialog::badNumbers() const {
  const std::tuple<const Label*, const TextBox*, NumberRange> fields[] = {
      {&staleDaysLabel, &staleDays, kStaleDaysRange},
      {&linesAtOnceLabel, &linesAtOnce, kLinesAtOnceRange},
      {&retryRoundsLabel, &retryRounds, kRetryRoundsRange},
      {&retryWaitLabel, &retryWaitMinutes, kRetryWaitRange}};
  std::string lines;
  for (const auto& [label, box, range] : fields)
    if (!wholeNumberIn(box->text, range))
      lines += "- " + label->caption + " " + box->text + " (" + std::to_string(range.min) + " - " +
               std::to_string(range.max) + ")\r\n";
  return lines;
}

bool SettingsDialog::writeSettings() {
  const std::string& lang = m_app.settings.language;
  // Checks run in a fixed order: numbers, then commas and line breaks, then the dial prefix, then
  // the folders. The first check that fails shows its message, and nothing is written.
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
  if (!isDialString(dialPrefix.text)) {
    m_app.host.messageBox(withoutColon(dialPrefixLabel.caption) + ": " + kTexts.dialString.in(lang),
                          MsgButtons::Ok, MsgIcon::Exclamation);
    return false;
  }
  const std::string folders = FolderProblems(lang, dataFolder.text, backupDataFolder.text);
  if (!folders.empty()) {
    m_app.host.messageBox(CannotUseText(lang) + folders, MsgButtons::Ok, MsgIcon::Exclamation);
    return false;
  }
  // Qualified to reach the free function that writes the file rather than this member; a failed
  // write leaves changed and m_shown as they were.
  if (!vz::writeSettings(m_app, values())) return false;
  changed = false;
  // The snapshot follows the saved values, so closing afterwards asks nothing.
  m_shown = values();
  return true;
}

void SettingsDialog::save() {
  // The result is dropped because a refusal has already shown its message.
  writeSettings();
}

bool SettingsDialog::foldersFilled() {
  try {
    // These messages come only in Dutch or English.
    const bool nl = isDutch(m_app.settings.language);
    std::string missing;
    if (dataFolder.text.empty()) missing += nl ? " - Datamap\r\n" : " - Data directory\r\n";
    if (backupDataFolder.text.empty())
      missing += nl ? " - Data backup map\r\n" : " - Data backup directory\r\n";
    // With both boxes filled, nothing is shown and true is returned; otherwise one message lists
    // each empty box.
    if (missing.empty()) return true;
    m_app.host.messageBox(
        (nl ? "De volgende velden zijn niet of niet juist ingevuld:\r\n" : "Fields are empty:\r\n") + missing,
        MsgButtons::Ok, MsgIcon::Information);
  } catch (const std::exception& e) {
    m_app.host.messageBox(e.what());
  }
  return false;
}

bool SettingsDialog::mayClose() {
  // Asked only when Save would write something else than the dialog showed when it opened.
  if (values() == m_shown) return true;
  const std::string question = kTexts.changed.in(m_app.settings.language);
  // Answering anything but Yes closes without saving; Yes first requires both folder boxes to be
  // filled.
  if (m_app.host.messageBox(question, MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes) return true;
  // Empty folder boxes keep the dialog open so they can be filled.
  if (!foldersFilled()) return false;
  // A failed write has been reported; staying open keeps the operator's changes.
  return writeSettings();
}

void SettingsDialog::close() {
  // close and queryClose behave alike: each sets closed only when mayClose allows it.
  if (mayClose()) closed = true;
}

void SettingsDialog::queryClose() {
  if (mayClose()) closed = true;
}

}  // namespace vz
