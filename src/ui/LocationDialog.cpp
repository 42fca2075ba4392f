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
  Text5 sluiten{"Sluiten", "Close", "Schließen", "Close", "Close"};
  Text5 opslaan{"Opslaan", "Save", "Ablegen", "Save", "Save"};
  Text5 caption{"Lokatie Instellingen", "Configure Location", "Konfiguration Ablageort", "Configure Location",
                "Configure Location"};
  Text5 lokatie{"Lokatie:", "Location:", "Ablageort:", "Location:", "Location:"};
  Text5 telefoon{"Telefoonnummer:", "Phonenumber:", "Telefonnummer:", "Phonenumber:", "Phonenumber:"};
  Text5 ww{"Wachtwoord:", "Password:", "Kennwort:", "Password:", "Password:"};
  Text5 ip{"IPnummer:", "IPnumber:", "IPnummer:", "IPnumber:", "IPnumber:"};
  Text5 poort{"Poort:", "Port:", "Tor:", "Port:", "Port:"};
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
  Text5 aantalS{"Aantal Sensorsets:", "Count of Sensorsets:", "Zählimpuls von Sensorsets:",
                "Count of Sensorsets:", "Count of Sensorsets:"};
  Text5 opt0{"Modem Analoog", "Modem Analoge", "Modem", "Modem Analoge", "Modem Analoge"};
  Text5 opt2{"GSM Analoog", "GSM Analoge", "GSM Analoge", "GSM Analoge", "GSM Analoge"};
  Text5 opt4{"GSM Digitaal", "GSM Digitale", "GSM Digitale", "GSM Digitale", "GSM Digitale"};
  Text5 ftp{"Actief:", "Active:", "Active:", "Active:", "Active:"};
  Text5 ftpUrl{"URL", "URL", "URL", "URL", "URL"};
  Text5 ftpUser{"Gebruikersnaam:", "Username:", "Username:", "Username:", "Username:"};
  Text5 ftpPwd{"Wachtwoord:", "Password:", "Kennwort:", "Password:", "Password:"};
  Text5 ftpKey{"Sleutelbestand (SFTP):", "Key file (SFTP):", "Schlüsseldatei (SFTP):",
               "Fichier de clé (SFTP) :", "File della chiave (SFTP):"};
  Text5 ftpDelete{"Bestanden verwijderen na FTP upload", "Delete source files after FTP upload",
                  "Löschen der Datenblocks nach Empfang", "Delete source files after FTP upload",
                  "Delete source files after FTP upload"};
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
  Text5 commas{
      "Komma's zijn niet toegestaan in: ", "Commas are not allowed in: ", "Kommas sind nicht erlaubt in: ",
      "Les virgules ne sont pas permises dans : ", "Le virgole non sono ammesse in: "};
};
const Texts kTexts;

constexpr const char* kCommaMessage =
    "Er mogen geen komma's in het telefoonnummer staan!\r\nGebruik een W i.p.v een komma!";
const Text5 kQuestion{"Gegevens zijn gewijzigd!\r\nEerst opslaan?", "Data is changed!\r\nSaved first?",
                      "Daten wurden geändert!\r\nZuerst speichern?",
                      "Les données ont changé !\r\nEnregistrer d'abord ?",
                      "I dati sono cambiati!\r\nSalvare prima?"};

int16_t wholeNumber(const std::string& text, const char* what) {
  size_t used = 0;
  int value = 0;
  try {
    value = std::stoi(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != text.size() || value < -32768 || value > 32767)
    throw std::invalid_argument(std::string(what) + " \"" + text + "\" is not a whole number");
  return static_cast<int16_t>(value);
}

// A whole number within [low, high], written with digits only (and a leading minus).
bool numberIn(const std::string& text, long low, long high) {
  const size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
  if (text.size() == start || text.size() - start > 6) return false;
  if (text.find_first_not_of("0123456789", start) != std::string::npos) return false;
  const long value = std::stol(text);
  return value >= low && value <= high;
}

std::string withoutColon(std::string s) {
  while (!s.empty() && (s.back() == ':' || s.back() == ' ')) s.pop_back();
  return s;
}

}  // namespace

LocationDialog::LocationDialog(App& app) : m_app(app) {
  txtID.visible = false;
  txtID.maxLength = 3;
  txtDatapath.readOnly = true;
  txtLokatie.maxLength = 50;
  txtCode.maxLength = 6;
  txtTelefoonnummer.maxLength = 25;
  txtExt.maxLength = 3;
  txtPoortnummer.maxLength = 5;
  txtWW.maxLength = 10;
  txtWW.password = true;
  // The FTP password is a secret like the logger's: never on the screen in clear.
  txtFTPpwd.password = true;
  txtEmail1.maxLength = 80;
  txtEmail2.maxLength = 80;
  CboTimeOffset.items = numberItems(-12, 13);
  CboComport.items = numberItems(1, 16);
  CboAantalS.items = numberItems(1, 32);
}

void LocationDialog::Form_Load() {
  try {
    InitScherm();
  } catch (const std::exception& e) {
    WriteErrorLogOnly(m_app, failureText(m_app, "FrmSubLokatieINI.Load", e.what()));
  }
}

void LocationDialog::InitScherm() {
  try {
    const std::string& lang = m_app.settings.language;
    CmdSluiten.caption = kTexts.sluiten.in(lang);
    CmdOpslaan.caption = kTexts.opslaan.in(lang);
    Caption = kTexts.caption.in(lang);
    lblLokatie.caption = kTexts.lokatie.in(lang);
    lblTelefoonnummer.caption = kTexts.telefoon.in(lang);
    lblWW.caption = kTexts.ww.in(lang);
    lblIPnummer.caption = kTexts.ip.in(lang);
    lblPoortnummer.caption = kTexts.poort.in(lang);
    lblExt.caption = kTexts.ext.in(lang);
    lblDatapath.caption = kTexts.datapath.in(lang);
    lblSubPath.caption = kTexts.subfolder.in(lang);
    ChkTijdSync.caption = kTexts.setClock.in(lang);
    ChkRemoteDelete.caption = kTexts.remoteDelete.in(lang);
    ChkAutoStart.caption = kTexts.autoStart.in(lang);
    ChkSelect.caption = kTexts.select.in(lang);
    FrameVerbinding.caption = kTexts.linkType.in(lang);
    lblAantalS.caption = kTexts.aantalS.in(lang);
    Opt2[0].caption = kTexts.opt0.in(lang);
    Opt2[2].caption = kTexts.opt2.in(lang);
    Opt2[4].caption = kTexts.opt4.in(lang);
    ChkFTP.caption = kTexts.ftp.in(lang);
    lblFTPURL.caption = kTexts.ftpUrl.in(lang);
    lblFTPuser.caption = kTexts.ftpUser.in(lang);
    lblFTPpwd.caption = kTexts.ftpPwd.in(lang);
    lblFTPkey.caption = kTexts.ftpKey.in(lang);
    ChkDelete.caption = kTexts.ftpDelete.in(lang);
  } catch (const std::exception& e) {
    WriteErrorLogOnly(m_app, failureText(m_app, "FrmSubLokatieINI.InitScherm", e.what()));
  }
}

void LocationDialog::Form_Activate() {
  m_shown = edited();
  if (txtID.text.empty()) return;
  try {
    const int n = wholeNumber(txtID.text, "location number");
    if (n < 1 || n > kLocationSlots)
      throw std::out_of_range("location number " + txtID.text + " has no slot");
    const LocationRecord& r = m_app.location(n);
    std::string notInList;
    auto fill = [&notInList](ComboBox& list, const std::string& value, const char* what) {
      if (chooseItem(list, value)) return;
      notInList += (notInList.empty() ? "" : "; ") + std::string(what) + " " + value;
    };
    Change(txtLokatie, r.name);
    Change(txtCode, r.locationCode);
    Change(txtTelefoonnummer, r.phoneNumber);
    Change(txtExt, r.fileExtension);
    Change(txtIPnummer, r.ipAddress);
    Change(txtPoortnummer, r.networkPort);
    Change(txtWW, r.password);
    Change(txtSubPath, r.subfolder);
    Change(txtBackupPath, r.backupFolder);
    ChkTijdSync.checked = isYes(r.setClock);
    ChkRemoteDelete.checked = isYes(r.deleteOnLogger);
    ChkAutoStart.checked = isYes(r.autoStart);
    ChkSelect.checked = isYes(r.selected);
    // The options stand in the order of the link types.
    if (r.linkType != LinkType::Other) Opt2_Click(static_cast<int>(r.linkType.code()));
    fill(CboComport, std::to_string(r.serialPort), "Comport");
    fill(CboAantalS, r.sensorSets.empty() ? "1" : r.sensorSets, "SensorSets");
    ChkFout1.checked = r.reportWhen1 == MailWhen::OnError;
    ChkFout2.checked = r.reportWhen2 == MailWhen::OnError;
    Change(txtEmail1, r.reportAddress1);
    Change(txtEmail2, r.reportAddress2);
    ChkFTP.checked = r.uploadOn == OnOff::On;
    ChkDelete.checked = r.deleteAfterUpload == OnOff::On;
    Change(txtFTPURL, r.uploadUrl);
    Change(txtFTPuser, r.uploadUser);
    Change(txtFTPpwd, r.uploadPassword);
    Change(txtFTPkey, r.uploadKeyFile);
    fill(CboTimeOffset, std::to_string(r.timeOffset), "TIMEOFFSET");
    Gewijzigd = false;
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

bool LocationDialog::raisesFlag(const TextBox& box) const {
  return &box == &txtLokatie || &box == &txtTelefoonnummer || &box == &txtWW || &box == &txtIPnummer ||
         &box == &txtExt || &box == &txtCode || &box == &txtSubPath || &box == &txtBackupPath;
}

void LocationDialog::Change(TextBox& box, const std::string& text) {
  if (box.text == text) return;
  box.text = text;
  if (raisesFlag(box)) Gewijzigd = true;
  if (&box == &txtSubPath) txtDatapath.text = sDataPath + text;
}

void LocationDialog::Click(CheckBox& box, bool checked) {
  box.checked = checked;
  if (&box == &ChkTijdSync || &box == &ChkRemoteDelete || &box == &ChkAutoStart) Gewijzigd = true;
}

void LocationDialog::Pick(ComboBox& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.items.size())) return;
  list.listIndex = index;
  list.text = list.items[static_cast<size_t>(index)];
}

void LocationDialog::Opt2_Click(int index) {
  if (index < 0 || index >= static_cast<int>(Opt2.size())) return;
  for (size_t i = 0; i < Opt2.size(); ++i) Opt2[i].checked = static_cast<int>(i) == index;
  CboComport.enabled = index != 3;
  Gewijzigd = true;
}

int LocationDialog::selectedOption() const {
  for (size_t i = 0; i < Opt2.size(); ++i)
    if (Opt2[i].checked) return static_cast<int>(i);
  return -1;
}

uint16_t LocationDialog::txtTelefoonnummer_KeyPress(uint16_t code) {
  return Opt2[3].checked ? KeyFilterIP(code) : KeyFilterPhone(code);
}

bool LocationDialog::txtTelefoonnummer_LostFocus() {
  if (txtTelefoonnummer.text.find(',') == std::string::npos) return true;
  m_app.host.messageBox(kCommaMessage);
  return false;
}

void LocationDialog::txtExt_LostFocus() {
  Change(txtExt, upperLocale(txtExt.text));
}

// The location file cannot hold a comma in any value: the text after it would break the
// reading of every location that follows.
std::string LocationDialog::commaFields() const {
  const std::pair<const Label*, const TextBox*> boxes[] = {{&lblLokatie, &txtLokatie},
                                                           {&lblCode, &txtCode},
                                                           {&lblExt, &txtExt},
                                                           {&lblIPnummer, &txtIPnummer},
                                                           {&lblPoortnummer, &txtPoortnummer},
                                                           {&lblWW, &txtWW},
                                                           {&lblSubPath, &txtSubPath},
                                                           {&lblBackupPath, &txtBackupPath},
                                                           {&lblEmail1, &txtEmail1},
                                                           {&lblEmail2, &txtEmail2},
                                                           {&lblFTPURL, &txtFTPURL},
                                                           {&lblFTPuser, &txtFTPuser},
                                                           {&lblFTPpwd, &txtFTPpwd},
                                                           {&lblFTPkey, &txtFTPkey}};
  std::string names;
  for (const auto& [label, box] : boxes)
    if (box->text.find(',') != std::string::npos)
      names += (names.empty() ? "" : ", ") + withoutColon(label->caption);
  return names;
}

// The number fields; an empty one takes its default when saved.
std::string LocationDialog::numberFields() const {
  const std::string& lang = m_app.settings.language;
  std::string lines;
  if (!txtPoortnummer.text.empty() && !numberIn(txtPoortnummer.text, 1, 65535))
    lines += "- " + withoutColon(lblPoortnummer.caption) + kTexts.portRange.in(lang) + "\r\n";
  if (!CboComport.text.empty() && !numberIn(CboComport.text, 1, 32767))
    lines += "- " + withoutColon(lblComport.caption) + kTexts.fromOne.in(lang) + "\r\n";
  if (!CboTimeOffset.text.empty() && !numberIn(CboTimeOffset.text, -32768, 32767))
    lines += "- " + withoutColon(lblTimeOffset.caption) + kTexts.wholeNumber.in(lang) + "\r\n";
  return lines;
}

bool LocationDialog::TestVelden() {
  try {
    const bool nl = isDutch(m_app.settings.language);
    const int opt = selectedOption();
    std::string list;
    if (txtLokatie.text.empty()) list += nl ? "- Lokatie\r\n" : "- Location\r\n";
    if (nl && opt < 0) list += "- Type verbinding\r\n";
    if (((opt == 0 || opt == 2) && txtTelefoonnummer.text.empty()) ||
        txtTelefoonnummer.text.find(',') != std::string::npos)
      list += nl ? "- Telefoonnummer\r\n" : "- Phonenumber\r\n";
    if (opt == 3 && (txtIPnummer.text.empty() || txtPoortnummer.text.empty()))
      list += nl ? "- IP nummer/ Poortnummer\r\n" : "- IPnumber/ Portnumber\r\n";
    if (!txtIPnummer.text.empty() && !isAddressOrHostName(txtIPnummer.text))
      list += "- " + withoutColon(lblIPnummer.caption) + ": " + kTexts.address.in(m_app.settings.language) +
              "\r\n";
    list += numberFields();
    const std::string commas = commaFields();
    if (!commas.empty()) list += "- " + kTexts.commas.in(m_app.settings.language) + commas + "\r\n";
    if (list.empty()) return true;
    m_app.host.messageBox((nl ? "De volgende velden zijn niet of niet juist ingevuld: "
                              : "The following fields are empty or wrong: ") +
                              std::string("\r\n\r\n") + list,
                          MsgButtons::Ok, MsgIcon::Information);
    return false;
  } catch (const std::exception& e) {
    WriteErrorLogOnly(m_app, failureText(m_app, "FrmSubLokatieINI.TestVelden", e.what()));
    return true;
  }
}

bool LocationDialog::SetData() {
  try {
    const std::string& lang = m_app.settings.language;
    const bool isNew = txtID.text.empty();
    int slot = 0;
    if (isNew) {
      if (m_app.locationCount >= kLocationSlots) {
        m_app.host.messageBox(kTexts.allInUse.in(lang), MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
      }
      slot = m_app.locationCount + 1;
    } else {
      slot = wholeNumber(txtID.text, "location number");
      if (slot < 1 || slot > kLocationSlots)
        throw std::out_of_range("location number " + txtID.text + " has no slot");
    }
    const std::string commas = commaFields();
    if (txtTelefoonnummer.text.find(',') != std::string::npos) {
      m_app.host.messageBox(kCommaMessage);
      return false;
    }
    if (!commas.empty()) {
      m_app.host.messageBox(kTexts.commas.in(lang) + commas, MsgButtons::Ok, MsgIcon::Exclamation);
      return false;
    }
    if (CboTimeOffset.text.empty()) chooseItem(CboTimeOffset, "0");
    if (CboComport.text.empty()) chooseItem(CboComport, "1");
    const std::optional<LocationRecord> r = edited();
    // Both numbers are checked before anything is stored, so a slot is never half written.
    if (!r)
      throw std::invalid_argument("Comport \"" + CboComport.text + "\" or TIMEOFFSET \"" +
                                  CboTimeOffset.text + "\" is not a whole number");
    if (isNew) m_app.locationCount = static_cast<int16_t>(slot);
    m_app.location(slot) = *r;
    Gewijzigd = false;
    return true;
  } catch (const std::exception& e) {
    WriteErrorLogOnly(m_app, failureText(m_app, "FrmSubLokatieINI.SetData", e.what()));
    return false;
  }
}

std::optional<LocationRecord> LocationDialog::edited() const {
  try {
    LocationRecord r;
    if (!txtID.text.empty()) r = m_app.location(wholeNumber(txtID.text, "location number"));
    const int16_t comport = wholeNumber(CboComport.text.empty() ? "1" : CboComport.text, "Comport");
    const int16_t timeOffset =
        wholeNumber(CboTimeOffset.text.empty() ? "0" : CboTimeOffset.text, "TIMEOFFSET");
    const int opt = selectedOption();
    auto yesNo = [](const CheckBox& b) { return Choice<YesNo>(b.checked ? YesNo::Yes : YesNo::No); };
    r.name = txtLokatie.text;
    r.phoneNumber = txtTelefoonnummer.text;
    r.ipAddress = txtIPnummer.text;
    r.networkPort = txtPoortnummer.text;
    r.password = txtWW.text;
    r.setClock = yesNo(ChkTijdSync);
    r.deleteOnLogger = yesNo(ChkRemoteDelete);
    r.autoStart = yesNo(ChkAutoStart);
    if (opt >= 0)
      r.linkType = static_cast<LinkType>(opt);
    else if (isBlank(r.linkType.text()))
      r.linkType = LinkType::AnalogueModem;
    r.serialPort = comport;
    r.locationCode = txtCode.text;
    r.subfolder = txtSubPath.text;
    // Sessions ask for PTM files when the extension is empty; the list says so.
    r.fileExtension = txtExt.text.empty() ? "PTM" : txtExt.text;
    r.selected = yesNo(ChkSelect);
    r.sensorSets = CboAantalS.text;
    r.reportWhen1 = ChkFout1.checked ? MailWhen::OnError : MailWhen::Always;
    r.reportAddress1 = txtEmail1.text;
    r.reportWhen2 = ChkFout2.checked ? MailWhen::OnError : MailWhen::Always;
    r.reportAddress2 = txtEmail2.text;
    r.backupFolder = txtBackupPath.text;
    r.uploadOn = ChkFTP.checked ? OnOff::On : OnOff::Off;
    r.uploadUrl = txtFTPURL.text;
    r.uploadUser = txtFTPuser.text;
    r.uploadPassword = txtFTPpwd.text;
    r.uploadKeyFile = txtFTPkey.text;
    r.deleteAfterUpload = ChkDelete.checked ? OnOff::On : OnOff::Off;
    r.timeOffset = timeOffset;
    return r;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool LocationDialog::differsFromShown() const {
  return !m_shown || edited() != m_shown;
}

void LocationDialog::CmdOpslaan_Click() {
  if (TestVelden() && SetData()) Closed = true;
}

void LocationDialog::CmdSluiten_Click() {
  if (mayClose()) Closed = true;
}

void LocationDialog::Form_QueryUnload() {
  if (mayClose()) Closed = true;
}

// Asks only when Save would store something else than the dialog was opened with. Yes goes
// through the same checks as Save: a refused field keeps the dialog open, never half stored.
bool LocationDialog::mayClose() {
  if (!differsFromShown()) {
    Gewijzigd = false;
    return true;
  }
  const MsgAnswer answer =
      m_app.host.messageBox(kQuestion.in(m_app.settings.language), MsgButtons::YesNo, MsgIcon::Question);
  if (answer != MsgAnswer::Yes) {
    Gewijzigd = false;
    return true;
  }
  return TestVelden() && SetData();
}

}  // namespace vz
