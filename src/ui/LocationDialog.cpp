/*
 * Edits one location of the app's table as plain control state; the slot number picks the
 * location, and an empty slot number means a new one. The caller sets slotNumber and dataFolder,
 * then calls load for the captions and showLocation, which fills the controls and keeps edited()
 * as m_shown. Events (edit, click, pick, chooseLinkType) change the controls and raise the changed
 * flag. Save runs fieldsValid and then storeLocation. Close and the close box go through mayClose,
 * which asks to save only when edited() differs from m_shown. edited() starts from the stored
 * record, so fields without a control keep their stored values.
 */
#include "ui/LocationDialog.h"

#include <exception>
#include <optional>
#include <stdexcept>

#include "base/App.h"
#include "base/Ascii.h"
#include "base/ErrorLog.h"
#include "base/Language.h"
#include "config/PathChecks.h"

namespace vz {

namespace {

// The dialog's texts: Dutch, German, and English for every other code. Where a language
// keeps the design text, the table repeats it.
struct Texts {
  Text5 close{"Sluiten", "Close", "Schließen", "Close", "Close"};
  Text5 save{"Opslaan", "Save", "Ablegen", "Save", "Save"};
  Text5 caption{"Lokatie Instellingen", "Configure Location", "Konfiguration Ablageort", "Configure Location",
                "Configure Location"};
  Text5 location{"Lokatie:", "Location:", "Ablageort:", "Location:", "Location:"};
  Text5 phoneNumber{"Telefoonnummer:", "Phonenumber:", "Telefonnummer:", "Phonenumber:", "Phonenumber:"};
  Text5 password{"Wachtwoord:", "Password:", "Kennwort:", "Password:", "Password:"};
  Text5 ipAddress{"IPnummer:", "IPnumber:", "IPnummer:", "IPnumber:", "IPnumber:"};
  Text5 networkPort{"Poort:", "Port:", "Tor:", "Port:", "Port:"};
  Text5 ext{"File ext.:", "File ext.:", "Datenbl. ext.:", "File ext.:", "File ext.:"};
  Text5 datapath{"Datapath:", "Datapath:", "Verzeichnis path:", "Datapath:", "Datapath:"};
  Text5 subfolder{"SubPath:", "SubPath:", "Subpath:", "SubPath:", "SubPath:"};
  Text5 setClock{"Tijd remote synchroniseren bij inbellen", "Synchronise time on datalogger",
                 "Zeit Synchronisation", "Synchronise time on datalogger", "Synchronise time on datalogger"};
  Text5 remoteDelete{"Ontvangen bestanden verwijderen van datalogger", "Delete datafiles after receipt",
                     "Löschen der Datenblocks nach Empfang", "Delete datafiles after receipt",
                     "Delete datafiles after receipt"};
  Text5 autoStart{"Lokatie bellen bij autostart via scheduler", "Autodial on start with scheduler",
                  "Selbstwahl bei start mit Scheduler", "Autodial on start with scheduler",
                  "Autodial on start with scheduler"};
  Text5 select{"Lokatie altijd selecteren bij opstarten", "Auto select when application started",
               "Selbstauswahl bei Programmstart", "Auto select when application started",
               "Auto select when application started"};
  Text5 linkType{"Type verbinding", "Connection Type", "Verbindungstyp", "Connection Type",
                 "Connection Type"};
  Text5 sensorSets{"Aantal Sensorsets:", "Count of Sensorsets:", "Zählimpuls von Sensorsets:",
                   "Count of Sensorsets:", "Count of Sensorsets:"};
  Text5 modem{"Modem Analoog", "Modem Analoge", "Modem", "Modem Analoge", "Modem Analoge"};
  Text5 gsmAnalogue{"GSM Analoog", "GSM Analoge", "GSM Analoge", "GSM Analoge", "GSM Analoge"};
  Text5 gsmDigital{"GSM Digitaal", "GSM Digitale", "GSM Digitale", "GSM Digitale", "GSM Digitale"};
  Text5 ftp{"Actief:", "Active:", "Active:", "Active:", "Active:"};
  Text5 ftpUrl{"URL", "URL", "URL", "URL", "URL"};
  Text5 ftpUser{"Gebruikersnaam:", "Username:", "Username:", "Username:", "Username:"};
  Text5 ftpPwd{"Wachtwoord:", "Password:", "Kennwort:", "Password:", "Password:"};
  Text5 ftpKey{"Sleutelbestand (SFTP):", "Key file (SFTP):", "Schlüsseldatei (SFTP):",
               "Fichier de clé (SFTP) :", "File della chiave (SFTP):"};
  Text5 ftpDelete{"Bestanden verwijderen na FTP upload", "Delete source files after FTP upload",
                  "Löschen der Datenblocks nach Empfang", "Delete source files after FTP upload",
                  "Delete source files after FTP upload"};
  // These four texts end the lines of fieldsValid's message, each after a label's name.
  Text5 address{"een IPv4-adres (vier getallen 0 t/m 255) of een hostnaam",
                "an IPv4 address (four numbers 0 to 255) or a host name",
                "eine IPv4-Adresse (vier Zahlen 0 bis 255) oder ein Hostname",
                "une adresse IPv4 (quatre nombres de 0 à 255) ou un nom d'hôte",
                "un indirizzo IPv4 (quattro numeri da 0 a 255) o un nome host"};
  Text5 portRange{": 1 t/m 65535", ": 1 to 65535", ": 1 bis 65535", ": de 1 \xC3\xA0 65535",
                  ": da 1 a 65535"};
  Text5 fromOne{": een getal vanaf 1", ": a number from 1", ": eine Zahl ab 1",
                ": un nombre \xC3\xA0 partir de 1", ": un numero da 1 in su"};
  Text5 wholeNumber{": een geheel getal", ": a whole number", ": eine ganze Zahl", ": un nombre entier",
                    ": un numero intero"};
  Text5 allInUse{"Alle 512 lokaties zijn in gebruik; deze lokatie is niet opgeslagen.",
                 "All 512 locations are in use; this location has not been saved.",
                 "Alle 512 Ablageorte sind belegt; dieser Ablageort wurde nicht gespeichert.",
                 "Les 512 emplacements sont tous utilisés ; cet emplacement n'a pas été enregistré.",
                 "Tutte le 512 posizioni sono in uso; questa posizione non è stata salvata."};
  // Used by fieldsValid as one line of its list, and by storeLocation as a message of its own.
  // Both put the names from commaFields after it.
  Text5 commas{
      "Komma's zijn niet toegestaan in: ", "Commas are not allowed in: ", "Kommas sind nicht erlaubt in: ",
      "Les virgules ne sont pas permises dans : ", "Le virgole non sono ammesse in: "};
};
const Texts kTexts;

// Shown in Dutch whatever the language, both when leaving a phone number that holds a comma and
// when storing one.
constexpr const char* kCommaMessage =
    "Er mogen geen komma's in het telefoonnummer staan!\r\nGebruik een W i.p.v een komma!";
// Asked by mayClose when Save would store something other than what was shown.
const Text5 kQuestion{"Gegevens zijn gewijzigd!\r\nEerst opslaan?", "Data is changed!\r\nSaved first?",
                      "Daten wurden geändert!\r\nZuerst speichern?",
                      "Les données ont changé !\r\nEnregistrer d'abord ?",
                      "I dati sono cambiati!\r\nSalvare prima?"};

// The location file keeps its numbers in 16 bits: a value outside that range is refused.
int wholeNumber(const std::string& text, const char* what) {
  size_t used = 0;
  int value = 0;
  try {
    // std::stoi throws on text without digits and on values outside int. Both cases end as used =
    // 0, so a single message covers them.
    value = std::stoi(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // stoi stops at the first character that is not a digit, so used must cover the whole text:
  // "12a" gives used 2 of 3 and is refused. Leading white space is skipped by stoi, so " 7"
  // passes. "40000" parses but is above 32767.
  if (used == 0 || used != text.size() || value < -32768 || value > 32767)
    throw std::invalid_argument(std::string(what) + " \"" + text + "\" is not a whole number");
  return value;
}

// A whole number within [low, high], written with digits only (and a leading minus).
bool numberIn(const std::string& text, long low, long high) {
  // Only one leading minus is skipped; it is the sign.
  const size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
  // An empty text and a lone "-" are refused. So is anything over six digits, before it is parsed,
  // so stol can never overflow: "1234567" is refused without parsing.
  if (text.size() == start || text.size() - start > 6) return false;
  // Unlike wholeNumber, a plus sign, spaces or any trailing letter make the number invalid: "+5",
  // " 5" and "5x" all fail.
  if (text.find_first_not_of("0123456789", start) != std::string::npos) return false;
  const long value = std::stol(text);
  // Both bounds are included: for the network port "65535" passes and "65536" fails.
  return value >= low && value <= high;
}

// Turns a caption into a name for messages by dropping trailing colons and spaces. "Poort:"
// becomes "Poort", and "Fichier de clé (SFTP) :" becomes "Fichier de clé (SFTP)".
std::string withoutColon(std::string s) {
  while (!s.empty() && (s.back() == ':' || s.back() == ' ')) s.pop_back();
  return s;
}

}  // namespace

LocationDialog::LocationDialog(App& app) : m_app(app) {
  // The slot number is set by the caller and never typed in. It decides between editing a stored
  // slot and adding a new one.
  slotNumber.visible = false;
  slotNumber.maxLength = 3;
  locationFolder.readOnly = true;
  name.maxLength = 50;
  locationCode.maxLength = 6;
  phoneNumber.maxLength = 25;
  fileExtension.maxLength = 3;
  networkPort.maxLength = 5;
  password.maxLength = 10;
  password.password = true;
  // The FTP password is a secret like the logger's: never on the screen in clear.
  uploadPassword.password = true;
  reportAddress1.maxLength = 80;
  reportAddress2.maxLength = 80;
  // The pick lists get their items here. showLocation then picks from them with chooseItem and
  // logs any stored value that is not among them.
  timeOffset.items = numberItems(-12, 13);
  serialPort.items = numberItems(1, 16);
  sensorSets.items = numberItems(1, 32);
}

void LocationDialog::load() {
  try {
    showTexts();
  } catch (const std::exception& e) {
    WriteErrorLogOnly(m_app, failureText(m_app, "FrmSubLokatieINI.Load", e.what()));
  }
}

void LocationDialog::showTexts() {
  try {
    // Each caption is set from the app's language. Options 1 and 3 and the labels not named here
    // keep the captions they were declared with.
    const std::string& lang = m_app.settings.language;
    closeButton.caption = kTexts.close.in(lang);
    saveButton.caption = kTexts.save.in(lang);
    caption = kTexts.caption.in(lang);
    nameLabel.caption = kTexts.location.in(lang);
    phoneNumberLabel.caption = kTexts.phoneNumber.in(lang);
    passwordLabel.caption = kTexts.password.in(lang);
    ipAddressLabel.caption = kTexts.ipAddress.in(lang);
    networkPortLabel.caption = kTexts.networkPort.in(lang);
    fileExtensionLabel.caption = kTexts.ext.in(lang);
    locationFolderLabel.caption = kTexts.datapath.in(lang);
    subfolderLabel.caption = kTexts.subfolder.in(lang);
    setClock.caption = kTexts.setClock.in(lang);
    deleteOnLogger.caption = kTexts.remoteDelete.in(lang);
    autoStart.caption = kTexts.autoStart.in(lang);
    selectAtStart.caption = kTexts.select.in(lang);
    linkTypeFrame.caption = kTexts.linkType.in(lang);
    sensorSetsLabel.caption = kTexts.sensorSets.in(lang);
    linkTypes[0].caption = kTexts.modem.in(lang);
    linkTypes[2].caption = kTexts.gsmAnalogue.in(lang);
    linkTypes[4].caption = kTexts.gsmDigital.in(lang);
    uploadOn.caption = kTexts.ftp.in(lang);
    uploadUrlLabel.caption = kTexts.ftpUrl.in(lang);
    uploadUserLabel.caption = kTexts.ftpUser.in(lang);
    uploadPasswordLabel.caption = kTexts.ftpPwd.in(lang);
    uploadKeyFileLabel.caption = kTexts.ftpKey.in(lang);
    deleteAfterUpload.caption = kTexts.ftpDelete.in(lang);
  } catch (const std::exception& e) {
    WriteErrorLogOnly(m_app, failureText(m_app, "FrmSubLokatieINI.InitScherm", e.what()));
  }
}

void LocationDialog::showLocation() {
  // Taken before anything else, so that for a new location, or when loading fails below, m_shown
  // is the record the untouched controls would store.
  m_shown = edited();
  // An empty slot number stands for a new location: there is nothing to load, and the controls
  // keep their starting values.
  if (slotNumber.text.empty()) return;
  try {
    // A slot number that is not a number from 1 to kLocationSlots throws. The catch below logs it,
    // and the controls stay as they were.
    const int n = wholeNumber(slotNumber.text, "location number");
    if (n < 1 || n > kLocationSlots)
      throw std::out_of_range("location number " + slotNumber.text + " has no slot");
    const LocationRecord& r = m_app.location(n);
    std::string notInList;
    // chooseItem reports whether the value was in the list. A value that is not there is collected
    // as name and value, for example "Comport 40; SensorSets 0", for a single log entry.
    auto fill = [&notInList](ComboBox& list, const std::string& value, const char* what) {
      if (chooseItem(list, value)) return;
      notInList += (notInList.empty() ? "" : "; ") + std::string(what) + " " + value;
    };
    // The fields go through edit rather than plain assignment, so the subfolder also refreshes
    // locationFolder. The changed flag that edit raises on the way is cleared once filling ends.
    edit(name, r.name);
    edit(locationCode, r.locationCode);
    edit(phoneNumber, r.phoneNumber);
    edit(fileExtension, r.fileExtension);
    edit(ipAddress, r.ipAddress);
    edit(networkPort, r.networkPort);
    edit(password, r.password);
    edit(subfolder, r.subfolder);
    edit(backupFolder, r.backupFolder);
    setClock.checked = isYes(r.setClock);
    deleteOnLogger.checked = isYes(r.deleteOnLogger);
    autoStart.checked = isYes(r.autoStart);
    selectAtStart.checked = isYes(r.selected);
    // The options stand in the order of the link types.
    if (r.linkType != LinkType::Other) chooseLinkType(static_cast<int>(r.linkType.code()));
    fill(serialPort, std::to_string(r.serialPort), "Comport");
    // An empty sensor-set count is shown as "1".
    fill(sensorSets, r.sensorSets.empty() ? "1" : r.sensorSets, "SensorSets");
    onErrorOnly1.checked = r.reportWhen1 == MailWhen::OnError;
    onErrorOnly2.checked = r.reportWhen2 == MailWhen::OnError;
    edit(reportAddress1, r.reportAddress1);
    edit(reportAddress2, r.reportAddress2);
    uploadOn.checked = r.uploadOn == OnOff::On;
    deleteAfterUpload.checked = r.deleteAfterUpload == OnOff::On;
    edit(uploadUrl, r.uploadUrl);
    edit(uploadUser, r.uploadUser);
    edit(uploadPassword, r.uploadPassword);
    edit(uploadKeyFile, r.uploadKeyFile);
    fill(timeOffset, std::to_string(r.timeOffset), "TIMEOFFSET");
    // Filling went through edit and chooseLinkType, which raise the flag; what was loaded is not
    // an unsaved change.
    changed = false;
    // Taken again after filling, so m_shown equals exactly what the controls show, and closing
    // without edits asks nothing.
    m_shown = edited();
    // Every other control is filled all the same, and the odd value is kept: a Save must
    // not wipe what the dialog could not show.
    if (!notInList.empty())
      WriteErrorLog(m_app, failureText(m_app, "FrmSubLokatieINI.Activate",
                                       "not in the pick list, kept as stored: " + notInList));
  } catch (const std::exception& e) {
    WriteErrorLog(m_app, failureText(m_app, "FrmSubLokatieINI.Activate", e.what()));
  }
}

bool LocationDialog::marksChanged(const TextBox& box) const {
  // Only these eight boxes raise changed. Edits to the network port, e-mail and FTP boxes do not,
  // though differsFromShown still sees them.
  return &box == &name || &box == &phoneNumber || &box == &password || &box == &ipAddress ||
         &box == &fileExtension || &box == &locationCode || &box == &subfolder || &box == &backupFolder;
}

void LocationDialog::edit(TextBox& box, const std::string& text) {
  // Setting the text a box already holds is not a change and leaves the flag alone.
  if (box.text == text) return;
  box.text = text;
  if (marksChanged(box)) changed = true;
  // Plain concatenation with no separator added: dataFolder "C:\Data\" and subfolder "Site1" give
  // "C:\Data\Site1".
  if (&box == &subfolder) locationFolder.text = dataFolder + text;
}

void LocationDialog::click(CheckBox& box, bool checked) {
  box.checked = checked;
  // Only these three check boxes raise changed.
  if (&box == &setClock || &box == &deleteOnLogger || &box == &autoStart) changed = true;
}

void LocationDialog::pick(ComboBox& list, int index) {
  // An index outside the list is ignored, and the current choice stays.
  if (index < 0 || index >= static_cast<int>(list.items.size())) return;
  list.listIndex = index;
  list.text = list.items[static_cast<size_t>(index)];
}

void LocationDialog::chooseLinkType(int index) {
  if (index < 0 || index >= static_cast<int>(linkTypes.size())) return;
  // Exactly one option ends up checked, the one at index.
  for (size_t i = 0; i < linkTypes.size(); ++i) linkTypes[i].checked = static_cast<int>(i) == index;
  // Option 3 (LAN) needs no serial port, so the list is disabled for it.
  serialPort.enabled = index != 3;
  // Raised even when the option chosen was already checked.
  changed = true;
}

int LocationDialog::selectedLinkType() const {
  // The first checked option wins; none checked gives -1.
  for (size_t i = 0; i < linkTypes.size(); ++i)
    if (linkTypes[i].checked) return static_cast<int>(i);
  return -1;
}

uint16_t LocationDialog::filterPhoneKey(uint16_t code) {
  // With the LAN option chosen, the phone number box takes keys as an address instead of a phone
  // number.
  return linkTypes[3].checked ? KeyFilterIP(code) : KeyFilterPhone(code);
}

bool LocationDialog::leavePhoneNumber() {
  if (phoneNumber.text.find(',') == std::string::npos) return true;
  m_app.host.messageBox(kCommaMessage);
  return false;
}

void LocationDialog::leaveFileExtension() {
  // Goes through edit, so uppercasing raises changed only when the text actually changes.
  edit(fileExtension, upperLocale(fileExtension.text));
}

// The location file cannot hold a comma in any value: the text after it would break the
// reading of every location that follows.
std::string LocationDialog::commaFields() const {
  // Each box is paired with its label, so the message names the field in the current language. The
  // phone number is missing here because it has its own message, kCommaMessage. Example: commas in
  // name and subfolder with English captions give "Location, SubPath".
  const std::pair<const Label*, const TextBox*> boxes[] = {{&nameLabel, &name},
                                                           {&locationCodeLabel, &locationCode},
                                                           {&fileExtensionLabel, &fileExtension},
                                                           {&ipAddressLabel, &ipAddress},
                                                           {&networkPortLabel, &networkPort},
                                                           {&passwordLabel, &password},
                                                           {&subfolderLabel, &subfolder},
                                                           {&backupFolderLabel, &backupFolder},
                                                           {&reportAddress1Label, &reportAddress1},
                                                           {&reportAddress2Label, &reportAddress2},
                                                           {&uploadUrlLabel, &uploadUrl},
                                                           {&uploadUserLabel, &uploadUser},
                                                           {&uploadPasswordLabel, &uploadPassword},
                                                           {&uploadKeyFileLabel, &uploadKeyFile}};
  std::string names;
  for (const auto& [label, box] : boxes)
    if (box->text.find(',') != std::string::npos)
      names += (names.empty() ? "" : ", ") + withoutColon(label->caption);
  return names;
}

// The number fields; an empty one takes its default when saved.
std::string LocationDialog::numberFields() const {
  // Each filled box that is out of range adds one line made of the label's name and the range
  // text. Networkport "70000" in English gives "- Port: 1 to 65535" and a line break.
  const std::string& lang = m_app.settings.language;
  std::string lines;
  if (!networkPort.text.empty() && !numberIn(networkPort.text, 1, 65535))
    lines += "- " + withoutColon(networkPortLabel.caption) + kTexts.portRange.in(lang) + "\r\n";
  if (!serialPort.text.empty() && !numberIn(serialPort.text, 1, 32767))
    lines += "- " + withoutColon(serialPortLabel.caption) + kTexts.fromOne.in(lang) + "\r\n";
  if (!timeOffset.text.empty() && !numberIn(timeOffset.text, -32768, 32767))
    lines += "- " + withoutColon(timeOffsetLabel.caption) + kTexts.wholeNumber.in(lang) + "\r\n";
  return lines;
}

bool LocationDialog::fieldsValid() {
  try {
    // Only Dutch is told apart: every other language gets the English texts of this method.
    const bool nl = isDutch(m_app.settings.language);
    const int opt = selectedLinkType();
    std::string list;
    if (name.text.empty()) list += nl ? "- Lokatie\r\n" : "- Location\r\n";
    if (nl && opt < 0) list += "- Type verbinding\r\n";
    // A phone number is required only for option 0 (modem) and option 2 (GSM analogue). A comma in
    // it is listed whatever the link type.
    if (((opt == 0 || opt == 2) && phoneNumber.text.empty()) ||
        phoneNumber.text.find(',') != std::string::npos)
      list += nl ? "- Telefoonnummer\r\n" : "- Phonenumber\r\n";
    // The LAN option needs both the address and the port.
    if (opt == 3 && (ipAddress.text.empty() || networkPort.text.empty()))
      list += nl ? "- IP nummer/ Poortnummer\r\n" : "- IPnumber/ Portnumber\r\n";
    // A filled address is checked whatever link type is chosen.
    if (!ipAddress.text.empty() && !isAddressOrHostName(ipAddress.text))
      list += "- " + withoutColon(ipAddressLabel.caption) + ": " +
              kTexts.address.in(m_app.settings.language) + "\r\n";
    list += numberFields();
    const std::string commas = commaFields();
    if (!commas.empty()) list += "- " + kTexts.commas.in(m_app.settings.language) + commas + "\r\n";
    if (list.empty()) return true;
    // Every problem found is shown in one message, a line each, so the operator sees them all at
    // once.
    m_app.host.messageBox((nl ? "De volgende velden zijn niet of niet juist ingevuld: "
                              : "The following fields are empty or wrong: ") +
                              std::string("\r\n\r\n") + list,
                          MsgButtons::Ok, MsgIcon::Information);
    return false;
  } catch (const std::exception& e) {
    WriteErrorLogOnly(m_app, failureText(m_app, "FrmSubLokatieINI.TestVelden", e.what()));
    // When the checks themselves throw, the fields count as valid, and Save goes on to
    // storeLocation with its own checks.
    return true;
  }
}

bool LocationDialog::storeLocation() {
  try {
    const std::string& lang = m_app.settings.language;
    // A new location takes the slot after the last one in use: with locationCount 7 it becomes
    // slot 8.
    const bool isNew = slotNumber.text.empty();
    int slot = 0;
    if (isNew) {
      // A full table is refused before anything is written.
      if (m_app.locationCount >= kLocationSlots) {
        m_app.host.messageBox(kTexts.allInUse.in(lang), MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
      }
      slot = m_app.locationCount + 1;
    } else {
      // A stored slot must be a number from 1 to kLocationSlots; anything else throws and is
      // logged below.
      slot = wholeNumber(slotNumber.text, "location number");
      if (slot < 1 || slot > kLocationSlots)
        throw std::out_of_range("location number " + slotNumber.text + " has no slot");
    }
    // Commas are checked again here, so no way of calling this method stores a comma.
    const std::string commas = commaFields();
    if (phoneNumber.text.find(',') != std::string::npos) {
      m_app.host.messageBox(kCommaMessage);
      return false;
    }
    if (!commas.empty()) {
      m_app.host.messageBox(kTexts.commas.in(lang) + commas, MsgButtons::Ok, MsgIcon::Exclamation);
      return false;
    }
    // Empty number boxes are set to their defaults, so the controls agree with what is stored.
    if (timeOffset.text.empty()) chooseItem(timeOffset, "0");
    if (serialPort.text.empty()) chooseItem(serialPort, "1");
    const std::optional<LocationRecord> r = edited();
    // Both numbers are checked before anything is stored, so a slot is never half written.
    if (!r)
      throw std::invalid_argument("Comport \"" + serialPort.text + "\" or TIMEOFFSET \"" + timeOffset.text +
                                  "\" is not a whole number");
    // The count is raised only once the record is built, so a failure above leaves a new slot
    // unused.
    if (isNew) m_app.locationCount = static_cast<decltype(m_app.locationCount)>(slot);
    // The whole record of the slot is replaced.
    m_app.location(slot) = *r;
    changed = false;
    return true;
  } catch (const std::exception& e) {
    WriteErrorLogOnly(m_app, failureText(m_app, "FrmSubLokatieINI.SetData", e.what()));
    // A failure is logged and reported as not stored, so the dialog stays open.
    return false;
  }
}

std::optional<LocationRecord> LocationDialog::edited() const {
  try {
    LocationRecord r;
    // Starting from the stored record keeps the fields that have no control. A new location starts
    // from a default LocationRecord, and a bad slot number throws, which gives nullopt.
    if (!slotNumber.text.empty()) r = m_app.location(wholeNumber(slotNumber.text, "location number"));
    // Empty number boxes stand for their defaults, 1 and 0. Text that wholeNumber refuses throws,
    // and the whole record becomes nullopt.
    const int port = wholeNumber(serialPort.text.empty() ? "1" : serialPort.text, "Comport");
    const int offset = wholeNumber(timeOffset.text.empty() ? "0" : timeOffset.text, "TIMEOFFSET");
    const int opt = selectedLinkType();
    auto yesNo = [](const CheckBox& b) { return Choice<YesNo>(b.checked ? YesNo::Yes : YesNo::No); };
    r.name = name.text;
    r.phoneNumber = phoneNumber.text;
    r.ipAddress = ipAddress.text;
    r.networkPort = networkPort.text;
    r.password = password.text;
    r.setClock = yesNo(setClock);
    r.deleteOnLogger = yesNo(deleteOnLogger);
    r.autoStart = yesNo(autoStart);
    // With no option checked the stored link type is kept, and only a blank one becomes the
    // analogue modem.
    if (opt >= 0)
      r.linkType = static_cast<LinkType>(opt);
    else if (isBlank(r.linkType.text()))
      r.linkType = LinkType::AnalogueModem;
    // wholeNumber has already limited port and offset to 16 bits.
    r.serialPort = static_cast<decltype(r.serialPort)>(port);
    r.locationCode = locationCode.text;
    r.subfolder = subfolder.text;
    // Sessions ask for PTM files when the extension is empty; the list says so.
    r.fileExtension = fileExtension.text.empty() ? "PTM" : fileExtension.text;
    r.selected = yesNo(selectAtStart);
    // The sensor-set count is stored as the list's text, without a number check.
    r.sensorSets = sensorSets.text;
    r.reportWhen1 = onErrorOnly1.checked ? MailWhen::OnError : MailWhen::Always;
    r.reportAddress1 = reportAddress1.text;
    r.reportWhen2 = onErrorOnly2.checked ? MailWhen::OnError : MailWhen::Always;
    r.reportAddress2 = reportAddress2.text;
    r.backupFolder = backupFolder.text;
    r.uploadOn = uploadOn.checked ? OnOff::On : OnOff::Off;
    r.uploadUrl = uploadUrl.text;
    r.uploadUser = uploadUser.text;
    r.uploadPassword = uploadPassword.text;
    r.uploadKeyFile = uploadKeyFile.text;
    r.deleteAfterUpload = deleteAfterUpload.checked ? OnOff::On : OnOff::Off;
    r.timeOffset = static_cast<decltype(r.timeOffset)>(offset);
    return r;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool LocationDialog::differsFromShown() const {
  // An empty snapshot always counts as different, as does an edited() that has become empty while
  // the snapshot holds a record.
  return !m_shown || edited() != m_shown;
}

void LocationDialog::saveLocation() {
  // The checks run first, so the operator sees every listed problem before anything is stored; the
  // dialog closes only when both steps pass.
  if (fieldsValid() && storeLocation()) closed = true;
}

void LocationDialog::close() {
  // Close and the close box share mayClose, so either way of leaving asks the same question.
  if (mayClose()) closed = true;
}

void LocationDialog::queryClose() {
  if (mayClose()) closed = true;
}

// Asks only when Save would store something else than the dialog was opened with. Yes goes
// through the same checks as Save: a refused field keeps the dialog open, never half stored.
bool LocationDialog::mayClose() {
  // Nothing would be stored differently, so the dialog closes without asking and clears the flag.
  if (!differsFromShown()) {
    changed = false;
    return true;
  }
  const MsgAnswer answer =
      m_app.host.messageBox(kQuestion.in(m_app.settings.language), MsgButtons::YesNo, MsgIcon::Question);
  // No closes the dialog without storing. In this dialog only storeLocation writes the table, so
  // the app's locations stay as they were.
  if (answer != MsgAnswer::Yes) {
    changed = false;
    return true;
  }
  // False keeps the dialog open with the operator's edits.
  return fieldsValid() && storeLocation();
}

}  // namespace vz
