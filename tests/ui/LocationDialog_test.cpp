/*
 * Tests for the dialog that edits one location slot. The fixture fills slot 2 with a LAN location
 * and names slot 1, with two slots in use. open() prepares the dialog as its caller does: the data
 * folder, the slot number text and a cleared changed flag, then load() for captions and lists and
 * showLocation() to fill the controls from the slot. Tests then edit, click and pick through the
 * dialog's helpers and call fieldsValid, storeLocation, saveLocation, close or queryClose. They
 * check the slot, the changed flag, the log and the message boxes and answers the fake host
 * records.
 */
#include "ui/LocationDialog.h"

#include <gtest/gtest.h>

#include <functional>

#include "config/DialogFixture.h"

namespace vz {
namespace {

class LocationDialogTest : public test::DialogFixture {
 protected:
  LocationDialogTest() {
    // The trailing slash matters: the folder box shows this folder followed by the sub-folder, so
    // /data/ and north give /data/north.
    app.settings.dataFolder = "/data/";
    // Two slots in use, so a new location is stored in slot 3.
    app.locationCount = 2;
    LocationRecord& r = app.location(2);
    r.name = "North";
    r.locationCode = "NO1";
    r.phoneNumber = "0201234567";
    // Ja is stored directly; the dialog ticks it just as it would Yes.
    r.setClock = YesNo::Ja;
    r.password = "pw";
    // Parsed from lower case; storing the slot again writes it as Yes.
    r.deleteOnLogger = Choice<YesNo>::parse("yes");
    r.autoStart = YesNo::No;
    r.linkType = LinkType::Lan;
    r.subfolder = "north";
    r.fileExtension = "DAT";
    r.selected = Choice<YesNo>::parse("YES");
    // An empty sensor-set count, which the dialog shows as 1.
    r.sensorSets = "";
    r.ipAddress = "10.0.0.5";
    r.networkPort = "5000";
    r.reportAddress1 = "a@example.org";
    r.reportAddress2 = "b@example.org";
    // Report 1 only on errors and report 2 always, so the first on-error-only box starts ticked
    // and the second unticked.
    r.reportWhen1 = MailWhen::OnError;
    r.reportWhen2 = MailWhen::Always;
    // Kept and shown even though a LAN location disables the serial port box.
    r.serialPort = 4;
    r.uploadOn = OnOff::On;
    r.uploadUrl = "ftp.example.org/in";
    r.uploadUser = "up";
    r.uploadPassword = "ftpsecret";
    r.deleteAfterUpload = OnOff::On;
    // Index 10 in the time-offset list, which runs upward from -12 one step per index: 10 - 12 =
    // -2.
    r.timeOffset = -2;
    r.backupFolder = "/backup/north";
    app.location(1).name = "First";
  }

  // Prepared as the locations dialog prepares it.
  LocationDialog& open(const std::string& id) {
    // Set before showLocation, which joins the slot's sub-folder onto it.
    dlg.locationFolder.text = app.settings.dataFolder;
    dlg.dataFolder = app.settings.dataFolder;
    dlg.slotNumber.text = id;
    // Cleared before loading, as the caller does, so any flag seen later comes from the test's own
    // actions.
    dlg.changed = false;
    dlg.load();
    dlg.showLocation();
    return dlg;
  }

  LocationDialog dlg{app};
};

TEST_F(LocationDialogTest, TextsFollowTheLanguage) {
  // Controls and their text in Dutch, English and German; French and Italian read English.
  struct Item {
    // Reads one text from a loaded dialog; nl, en and dl are the texts expected in each language.
    std::function<std::string(const LocationDialog&)> get;
    const char* nl;
    const char* en;
    const char* dl;
  };
  const Item items[] = {
      {[](auto& d) { return d.closeButton.caption; }, "Sluiten", "Close", "Schließen"},
      {[](auto& d) { return d.saveButton.caption; }, "Opslaan", "Save", "Ablegen"},
      {[](auto& d) { return d.caption; }, "Lokatie Instellingen", "Configure Location",
       "Konfiguration Ablageort"},
      {[](auto& d) { return d.nameLabel.caption; }, "Lokatie:", "Location:", "Ablageort:"},
      {[](auto& d) { return d.phoneNumberLabel.caption; },
       "Telefoonnummer:", "Phonenumber:", "Telefonnummer:"},
      {[](auto& d) { return d.passwordLabel.caption; }, "Wachtwoord:", "Password:", "Kennwort:"},
      {[](auto& d) { return d.ipAddressLabel.caption; }, "IPnummer:", "IPnumber:", "IPnummer:"},
      {[](auto& d) { return d.networkPortLabel.caption; }, "Poort:", "Port:", "Tor:"},
      {[](auto& d) { return d.fileExtensionLabel.caption; }, "File ext.:", "File ext.:", "Datenbl. ext.:"},
      {[](auto& d) { return d.locationFolderLabel.caption; }, "Datapath:", "Datapath:", "Verzeichnis path:"},
      {[](auto& d) { return d.subfolderLabel.caption; }, "SubPath:", "SubPath:", "Subpath:"},
      {[](auto& d) { return d.setClock.caption; }, "Tijd remote synchroniseren bij inbellen",
       "Synchronise time on datalogger", "Zeit Synchronisation"},
      {[](auto& d) { return d.deleteOnLogger.caption; }, "Ontvangen bestanden verwijderen van datalogger",
       "Delete datafiles after receipt", "Löschen der Datenblocks nach Empfang"},
      {[](auto& d) { return d.autoStart.caption; }, "Lokatie bellen bij autostart via scheduler",
       "Autodial on start with scheduler", "Selbstwahl bei start mit Scheduler"},
      {[](auto& d) { return d.selectAtStart.caption; }, "Lokatie altijd selecteren bij opstarten",
       "Auto select when application started", "Selbstauswahl bei Programmstart"},
      {[](auto& d) { return d.linkTypeFrame.caption; }, "Type verbinding", "Connection Type",
       "Verbindungstyp"},
      {[](auto& d) { return d.sensorSetsLabel.caption; },
       "Aantal Sensorsets:", "Count of Sensorsets:", "Zählimpuls von Sensorsets:"},
      {[](auto& d) { return d.linkTypes[0].caption; }, "Modem Analoog", "Modem Analoge", "Modem"},
      {[](auto& d) { return d.linkTypes[2].caption; }, "GSM Analoog", "GSM Analoge", "GSM Analoge"},
      {[](auto& d) { return d.linkTypes[4].caption; }, "GSM Digitaal", "GSM Digitale", "GSM Digitale"},
      {[](auto& d) { return d.uploadOn.caption; }, "Actief:", "Active:", "Active:"},
      {[](auto& d) { return d.uploadUrlLabel.caption; }, "URL", "URL", "URL"},
      {[](auto& d) { return d.uploadUserLabel.caption; }, "Gebruikersnaam:", "Username:", "Username:"},
      {[](auto& d) { return d.uploadPasswordLabel.caption; }, "Wachtwoord:", "Password:", "Kennwort:"},
      {[](auto& d) { return d.deleteAfterUpload.caption; }, "Bestanden verwijderen na FTP upload",
       "Delete source files after FTP upload", "Löschen der Datenblocks nach Empfang"},
      // Design texts in every language.
      {[](auto& d) { return d.linkTypes[1].caption; }, "Direct", "Direct", "Direct"},
      {[](auto& d) { return d.linkTypes[3].caption; }, "Lan (TCPIP)", "Lan (TCPIP)", "Lan (TCPIP)"},
      {[](auto& d) { return d.serialPortLabel.caption; }, "Comprt:", "Comprt:", "Comprt:"},
      {[](auto& d) { return d.backupFolderLabel.caption; }, "BackupPath:", "BackupPath:", "BackupPath:"},
      {[](auto& d) { return d.timeOffsetLabel.caption; }, "Time Offset:", "Time Offset:", "Time Offset:"},
      {[](auto& d) { return d.loggerFrame.caption; }, "Datalogger", "Datalogger", "Datalogger"},
      {[](auto& d) { return d.onErrorOnly1.caption; }, "Alleen bij fouten", "Alleen bij fouten",
       "Alleen bij fouten"},
      {[](auto& d) { return d.reportAddress1Label.caption; },
       "E-mail adres 1:", "E-mail adres 1:", "E-mail adres 1:"},
      {[](auto& d) { return d.tabCaptions[1]; }, " E-mail ", " E-mail ", " E-mail "},
  };
  // A new dialog for each language, since load() sets the texts from the language current at that
  // moment.
  for (const char* lang : {"NL", "UK", "DL", "FR", "IT"}) {
    app.settings.language = lang;
    LocationDialog d(app);
    d.load();
    for (const Item& item : items) {
      const std::string code = lang;
      const char* expected = code == "NL" ? item.nl : code == "DL" ? item.dl : item.en;
      EXPECT_EQ(item.get(d), expected) << lang;
    }
  }
}

TEST_F(LocationDialogTest, FillsFromTheSlot) {
  // Slot 2 holds the fixture's LAN location with nearly every field set.
  open("2");
  EXPECT_EQ(dlg.name.text, "North");
  EXPECT_EQ(dlg.locationCode.text, "NO1");
  EXPECT_EQ(dlg.phoneNumber.text, "0201234567");
  EXPECT_EQ(dlg.fileExtension.text, "DAT");
  EXPECT_EQ(dlg.ipAddress.text, "10.0.0.5");
  EXPECT_EQ(dlg.networkPort.text, "5000");
  EXPECT_EQ(dlg.password.text, "pw");
  EXPECT_EQ(dlg.subfolder.text, "north");
  EXPECT_EQ(dlg.locationFolder.text, "/data/north");
  EXPECT_EQ(dlg.backupFolder.text, "/backup/north");
  EXPECT_TRUE(dlg.setClock.checked) << "Ja counts as on";
  EXPECT_TRUE(dlg.deleteOnLogger.checked);
  EXPECT_FALSE(dlg.autoStart.checked);
  EXPECT_TRUE(dlg.selectAtStart.checked);
  // A LAN link selects option 3, the same number the type stores as its text.
  EXPECT_EQ(dlg.selectedLinkType(), 3);
  EXPECT_FALSE(dlg.serialPort.enabled) << "no serial port for a LAN location";
  EXPECT_EQ(dlg.serialPort.text, "4");
  EXPECT_EQ(dlg.sensorSets.text, "1") << "an empty sensor-set count shows 1";
  EXPECT_TRUE(dlg.onErrorOnly1.checked);
  EXPECT_FALSE(dlg.onErrorOnly2.checked);
  EXPECT_EQ(dlg.reportAddress1.text, "a@example.org");
  EXPECT_TRUE(dlg.uploadOn.checked);
  EXPECT_TRUE(dlg.deleteAfterUpload.checked);
  EXPECT_EQ(dlg.uploadPassword.text, "ftpsecret");
  EXPECT_EQ(dlg.timeOffset.text, "-2");
  // The list starts at -12, so -2 is index 10.
  EXPECT_EQ(dlg.timeOffset.listIndex, 10);
  EXPECT_FALSE(dlg.changed);
  EXPECT_TRUE(host.boxes.empty());
  // Both passwords are masked.
  EXPECT_TRUE(dlg.password.password);
  EXPECT_TRUE(dlg.uploadPassword.password);
}

TEST_F(LocationDialogTest, NewLocationStartsEmpty) {
  // An empty slot number means a new location: no option and no list entry is selected, and the
  // folder box keeps the bare data folder.
  open("");
  EXPECT_EQ(dlg.name.text, "");
  EXPECT_EQ(dlg.selectedLinkType(), -1);
  EXPECT_EQ(dlg.serialPort.listIndex, -1);
  EXPECT_EQ(dlg.timeOffset.listIndex, -1);
  EXPECT_EQ(dlg.sensorSets.listIndex, -1);
  EXPECT_EQ(dlg.locationFolder.text, "/data/");
  EXPECT_FALSE(dlg.changed);
}

// A value the pick lists do not hold is reported and kept; the rest of the dialog is filled.
TEST_F(LocationDialogTest, StoredValuesOutsideThePickListsAreKept) {
  // Neither value is in its pick list.
  app.location(2).serialPort = 0;
  app.location(2).timeOffset = 20;
  open("2");
  EXPECT_EQ(dlg.serialPort.text, "0");
  EXPECT_EQ(dlg.serialPort.listIndex, -1);
  EXPECT_EQ(dlg.reportAddress1.text, "a@example.org");
  EXPECT_TRUE(dlg.uploadOn.checked);
  // One log line names the form event and carries both values in the shown format.
  ASSERT_EQ(logLines().size(), 1u);
  EXPECT_NE(logLines()[0].find("FrmSubLokatieINI.Activate  "), std::string::npos);
  EXPECT_NE(logLines()[0].find("Comport 0; TIMEOFFSET 20"), std::string::npos);
  EXPECT_EQ(host.boxes.size(), 1u) << "shown outside automatic mode";

  // The kept values are written back as they were, not cleared or replaced by a list default.
  ASSERT_TRUE(dlg.storeLocation());
  EXPECT_EQ(app.location(2).serialPort, 0);
  EXPECT_EQ(app.location(2).timeOffset, 20);
  EXPECT_EQ(app.location(2).reportAddress1, "a@example.org");
}

TEST_F(LocationDialogTest, ChangedFlagRules) {
  struct Case {
    const char* what;
    std::function<void(LocationDialog&)> act;
    bool changed;
  };
  // The first twelve edits set the changed flag and the last ten do not; closing still asks about
  // those ten (see the asking test below).
  const Case cases[] = {
      {"name", [](auto& d) { d.edit(d.name, "x"); }, true},
      {"phone", [](auto& d) { d.edit(d.phoneNumber, "1"); }, true},
      {"password", [](auto& d) { d.edit(d.password, "p"); }, true},
      {"address", [](auto& d) { d.edit(d.ipAddress, "1.2.3.4"); }, true},
      {"extension", [](auto& d) { d.edit(d.fileExtension, "TXT"); }, true},
      {"code", [](auto& d) { d.edit(d.locationCode, "C"); }, true},
      {"sub-folder", [](auto& d) { d.edit(d.subfolder, "s"); }, true},
      {"backup folder", [](auto& d) { d.edit(d.backupFolder, "/b"); }, true},
      {"clock sync", [](auto& d) { d.click(d.setClock, false); }, true},
      {"remote delete", [](auto& d) { d.click(d.deleteOnLogger, false); }, true},
      {"autostart", [](auto& d) { d.click(d.autoStart, true); }, true},
      {"option", [](auto& d) { d.chooseLinkType(0); }, true},
      {"port", [](auto& d) { d.edit(d.networkPort, "1"); }, false},
      {"select", [](auto& d) { d.click(d.selectAtStart, false); }, false},
      {"com port", [](auto& d) { d.pick(d.serialPort, 0); }, false},
      {"time offset", [](auto& d) { d.pick(d.timeOffset, 0); }, false},
      {"sensor sets", [](auto& d) { d.pick(d.sensorSets, 3); }, false},
      {"mail address", [](auto& d) { d.edit(d.reportAddress1, "c@d"); }, false},
      {"mail on error", [](auto& d) { d.click(d.onErrorOnly2, true); }, false},
      {"ftp active", [](auto& d) { d.click(d.uploadOn, false); }, false},
      {"ftp password", [](auto& d) { d.edit(d.uploadPassword, "new"); }, false},
      {"ftp delete", [](auto& d) { d.click(d.deleteAfterUpload, false); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh dialog on slot 2 for each case, so one case's flag cannot carry into the next.
    LocationDialog d(app);
    d.slotNumber.text = "2";
    d.load();
    d.showLocation();
    ASSERT_FALSE(d.changed);
    c.act(d);
    EXPECT_EQ(d.changed, c.changed);
  }
}

TEST_F(LocationDialogTest, TypingRules) {
  open("");
  // Option 0 is a dial-up type and enables the serial port box.
  dlg.chooseLinkType(0);
  EXPECT_TRUE(dlg.serialPort.enabled);
  // Digits, W in either case, the dot and control codes 8 and 22 pass unchanged; a returned 0
  // drops the key.
  for (uint16_t key : {uint16_t{'5'}, uint16_t{'W'}, uint16_t{'w'}, uint16_t{'.'}, uint16_t{8}, uint16_t{22}})
    EXPECT_EQ(dlg.filterPhoneKey(key), key) << key;
  // Comma, minus, other letters and space are dropped.
  for (uint16_t key : {uint16_t{','}, uint16_t{'-'}, uint16_t{'a'}, uint16_t{' '}})
    EXPECT_EQ(dlg.filterPhoneKey(key), 0) << key;
  dlg.chooseLinkType(3);
  EXPECT_FALSE(dlg.serialPort.enabled);
  EXPECT_EQ(dlg.filterPhoneKey('W'), 0) << "LAN takes digits and dots only";
  EXPECT_EQ(dlg.filterPhoneKey('7'), '7');

  // Editing the sub-folder rebuilds the folder box: /data/ and south give /data/south.
  dlg.edit(dlg.subfolder, "south");
  EXPECT_EQ(dlg.locationFolder.text, "/data/south");
  dlg.edit(dlg.fileExtension, "dat");
  // The extension is upper-cased when the box is left, not while typing.
  dlg.leaveFileExtension();
  EXPECT_EQ(dlg.fileExtension.text, "DAT");
}

TEST_F(LocationDialogTest, APastedCommaIsReportedWhenLeavingThePhoneBox) {
  open("");
  // edit() goes around the key filter, as pasting does, so the comma reaches the box.
  dlg.edit(dlg.phoneNumber, "020,123");
  EXPECT_FALSE(dlg.leavePhoneNumber()) << "the focus goes back to the box";
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text,
            "Er mogen geen komma's in het telefoonnummer staan!\r\nGebruik een W i.p.v een komma!");
  dlg.edit(dlg.phoneNumber, "020W123");
  EXPECT_TRUE(dlg.leavePhoneNumber());
  // With W in place of the comma the box can be left, and no second message appears.
  EXPECT_EQ(host.boxes.size(), 1u);
}

TEST_F(LocationDialogTest, FieldsValidPerConnectionType) {
  struct Case {
    const char* lang;
    int option;  // -1: none
    const char* name;
    const char* ext;
    const char* phone;
    const char* ipAddress;
    const char* port;
    const char* list;  // nullptr: passes
  };
  // Traced rules: option 0 needs a phone number, and so does option 2 in Dutch; options 1 and 4
  // need none. Option 3 needs both address and port. No option chosen is refused only in Dutch.
  const Case cases[] = {
      {"UK", 0, "N", "DAT", "0201", "", "", nullptr},
      {"UK", 0, "N", "DAT", "", "", "", "- Phonenumber\r\n"},
      {"NL", 2, "N", "DAT", "", "", "", "- Telefoonnummer\r\n"},
      {"UK", 4, "N", "DAT", "", "", "", nullptr},
      {"UK", 1, "N", "DAT", "", "", "", nullptr},
      {"UK", 3, "N", "DAT", "", "10.0.0.1", "", "- IPnumber/ Portnumber\r\n"},
      {"NL", 3, "N", "DAT", "", "", "5000", "- IP nummer/ Poortnummer\r\n"},
      {"UK", 3, "N", "DAT", "", "10.0.0.1", "5000", nullptr},
      {"UK", -1, "N", "DAT", "", "", "", nullptr},
      {"NL", -1, "N", "DAT", "", "", "", "- Type verbinding\r\n"},
      // An empty extension is no fault: it is stored as PTM.
      {"NL", -1, "", "", "", "", "", "- Lokatie\r\n- Type verbinding\r\n"},
      {"UK", 0, "", "", "", "", "", "- Location\r\n- Phonenumber\r\n"},
      {"DL", 3, "", "DAT", "", "", "", "- Location\r\n- IPnumber/ Portnumber\r\n"},
      // A comma cannot be stored: a pasted one in the phone number counts as wrong.
      {"UK", 4, "N", "DAT", "0,1", "", "", "- Phonenumber\r\n"},
      {"UK", 1, "N, S", "DAT", "", "", "", "- Commas are not allowed in: Location\r\n"},
      // The port is a whole number from 1 to 65535, written in digits.
      {"UK", 3, "N", "DAT", "", "10.0.0.1", "65535", nullptr},
      {"UK", 3, "N", "DAT", "", "10.0.0.1", "65536", "- Port: 1 to 65535\r\n"},
      {"UK", 3, "N", "DAT", "", "10.0.0.1", "0", "- Port: 1 to 65535\r\n"},
      {"NL", 3, "N", "DAT", "", "10.0.0.1", "50O0", "- Poort: 1 t/m 65535\r\n"},
      {"UK", 3, "N", "DAT", "", "10.0.0.1", "-80", "- Port: 1 to 65535\r\n"},
      {"UK", 3, "N", "DAT", "", "10.0.0.1", " 80", "- Port: 1 to 65535\r\n"},
      {"DL", 3, "N", "DAT", "", "10.0.0.1", "0", "- Tor: 1 bis 65535\r\n"},
      {"FR", 3, "N", "DAT", "", "10.0.0.1", "0", "- Port: de 1 \xC3\xA0 65535\r\n"},
      {"IT", 3, "N", "DAT", "", "10.0.0.1", "0", "- Port: da 1 a 65535\r\n"},
      // The address is an IPv4 address or a host name.
      {"UK", 3, "N", "DAT", "", "logger-7.example.org", "5000", nullptr},
      {"UK", 3, "N", "DAT", "", "255.255.255.255", "5000", nullptr},
      {"UK", 3, "N", "DAT", "", "999.1.1.1", "5000",
       "- IPnumber: an IPv4 address (four numbers 0 to 255) or a host name\r\n"},
      {"UK", 3, "N", "DAT", "", "10.0.0", "5000",
       "- IPnumber: an IPv4 address (four numbers 0 to 255) or a host name\r\n"},
      {"FR", 3, "N", "DAT", "", "-bad-.org", "5000",
       "- IPnumber: une adresse IPv4 (quatre nombres de 0 à 255) ou un nom d'hôte\r\n"},
      {"UK", 3, "N", "DAT", "", "a b", "5000",
       "- IPnumber: an IPv4 address (four numbers 0 to 255) or a host name\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lang) + " option " + std::to_string(c.option) + " " +
                 (c.list ? c.list : "pass"));
    app.settings.language = c.lang;
    host.boxes.clear();
    LocationDialog d(app);
    d.load();
    // A negative option leaves the option group untouched.
    if (c.option >= 0) d.chooseLinkType(c.option);
    d.edit(d.name, c.name);
    d.edit(d.fileExtension, c.ext);
    d.edit(d.phoneNumber, c.phone);
    d.edit(d.ipAddress, c.ipAddress);
    d.edit(d.networkPort, c.port);
    const bool ok = d.fieldsValid();
    EXPECT_EQ(ok, c.list == nullptr);
    if (c.list == nullptr) {
      EXPECT_TRUE(host.boxes.empty());
      continue;
    }
    ASSERT_EQ(host.boxes.size(), 1u);
    // Only NL gets the Dutch heading; every other language gets the English one.
    const std::string head = std::string(c.lang) == "NL"
                                 ? "De volgende velden zijn niet of niet juist ingevuld: "
                                 : "The following fields are empty or wrong: ";
    // The heading, a blank line, then one line per failing field, each ending in CR LF.
    EXPECT_EQ(host.boxes[0].text, head + "\r\n\r\n" + c.list);
    EXPECT_EQ(host.boxes[0].icon, MsgIcon::Information);
  }
}

TEST_F(LocationDialogTest, TypedComportAndTimeOffsetMustBeWholeNumbers) {
  struct Case {
    const char* comport;
    const char* offset;
    const char* list;
  };
  // Comport and offset are written straight into the boxes' text, bypassing the lists. COM3 and 0
  // are not numbers from 1, and 1.5 is not whole.
  for (const Case& c : {Case{"3", "-5", nullptr}, Case{"COM3", "0", "- Comprt: a number from 1\r\n"},
                        Case{"0", "0", "- Comprt: a number from 1\r\n"},
                        Case{"2", "1.5", "- Time Offset: a whole number\r\n"}}) {
    SCOPED_TRACE(std::string(c.comport) + " " + c.offset);
    host.boxes.clear();
    LocationDialog d(app);
    d.load();
    // Option 1 needs no phone number, so only the comport and the offset can fail.
    d.chooseLinkType(1);
    d.edit(d.name, "N");
    d.edit(d.fileExtension, "DAT");
    d.serialPort.text = c.comport;
    d.timeOffset.text = c.offset;
    EXPECT_EQ(d.fieldsValid(), c.list == nullptr);
    if (c.list != nullptr) {
      ASSERT_EQ(host.boxes.size(), 1u);
      // Searched for rather than compared whole, since only the named line matters here.
      EXPECT_NE(host.boxes[0].text.find(c.list), std::string::npos) << host.boxes[0].text;
    }
  }
}

TEST_F(LocationDialogTest, SaveOfANewLanLocation) {
  open("");
  dlg.edit(dlg.name, "Harbour");
  dlg.edit(dlg.fileExtension, "DAT");
  dlg.chooseLinkType(3);
  dlg.edit(dlg.ipAddress, "192.168.1.20");
  dlg.edit(dlg.networkPort, "5001");
  // Validates, stores into the next free slot and closes.
  dlg.saveLocation();
  EXPECT_TRUE(dlg.closed);
  EXPECT_FALSE(dlg.changed);
  ASSERT_EQ(app.locationCount, 3);
  const LocationRecord& r = app.location(3);
  EXPECT_EQ(r.name, "Harbour");
  EXPECT_EQ(r.linkType.text(), "3");
  // Nothing was picked, so the serial port is stored as 1 and the time offset as 0.
  EXPECT_EQ(r.serialPort, 1);
  EXPECT_EQ(r.timeOffset, 0);
  EXPECT_EQ(r.ipAddress, "192.168.1.20");
  EXPECT_EQ(r.networkPort, "5001");
  // An unticked box stores No, the sensor-set count stays empty and upload off stores 0.
  EXPECT_EQ(r.setClock.text(), "No");
  EXPECT_EQ(r.sensorSets, "");
  EXPECT_EQ(r.uploadOn.text(), "0");
  EXPECT_EQ(app.location(2).name, "North") << "the other slots are untouched";
}

TEST_F(LocationDialogTest, SetDataStoresEveryField) {
  open("2");
  dlg.edit(dlg.name, "North 2");
  dlg.edit(dlg.locationCode, "NO2");
  // Option 2 dials, so the phone number with W is checked and accepted.
  dlg.chooseLinkType(2);
  dlg.edit(dlg.phoneNumber, "0031W20");
  dlg.click(dlg.setClock, false);
  dlg.click(dlg.autoStart, true);
  dlg.click(dlg.selectAtStart, false);
  // List indexes become values: serial index 7 stores 8, sensor index 11 stores 12, and offset
  // index 25 stores 25 - 12 = 13.
  dlg.pick(dlg.serialPort, 7);
  dlg.pick(dlg.sensorSets, 11);
  dlg.click(dlg.onErrorOnly2, true);
  dlg.edit(dlg.reportAddress2, "c@example.org");
  dlg.click(dlg.deleteAfterUpload, false);
  dlg.edit(dlg.uploadPassword, "newsecret");
  dlg.pick(dlg.timeOffset, 25);
  ASSERT_TRUE(dlg.storeLocation());
  const LocationRecord& r = app.location(2);
  EXPECT_EQ(app.locationCount, 2);
  EXPECT_EQ(r.name, "North 2");
  EXPECT_EQ(r.locationCode, "NO2");
  EXPECT_EQ(r.linkType.text(), "2");
  EXPECT_EQ(r.phoneNumber, "0031W20");
  EXPECT_EQ(r.setClock.text(), "No");
  EXPECT_EQ(r.deleteOnLogger.text(), "Yes") << "yes is stored as Yes";
  EXPECT_EQ(r.autoStart.text(), "Yes");
  EXPECT_EQ(r.selected.text(), "No");
  EXPECT_EQ(r.serialPort, 8);
  EXPECT_EQ(r.sensorSets, "12");
  // A ticked on-error-only box stores 1 for either report.
  EXPECT_EQ(r.reportWhen1.text(), "1");
  EXPECT_EQ(r.reportWhen2.text(), "1");
  EXPECT_EQ(r.reportAddress2, "c@example.org");
  EXPECT_EQ(r.uploadOn.text(), "1");
  EXPECT_EQ(r.deleteAfterUpload.text(), "0");
  EXPECT_EQ(r.uploadPassword, "newsecret");
  EXPECT_EQ(r.timeOffset, 13);
  // Fields left alone keep the slot's values.
  EXPECT_EQ(r.subfolder, "north");
  EXPECT_EQ(r.backupFolder, "/backup/north");
  EXPECT_FALSE(dlg.changed);
}

TEST_F(LocationDialogTest, ConnectionTypeWithoutAChoice) {
  struct Case {
    const char* stored;
    const char* expected;
  };
  // With no option chosen the stored type stays, and an empty one becomes modem.
  const Case cases[] = {{"", "0"}, {"  ", "0"}, {"7", "7"}};
  // The stored text is parsed as it stands: blanks count as empty and become 0, while the unknown
  // 7 is kept.
  for (const Case& c : cases) {
    app.location(1).linkType = Choice<LinkType>::parse(c.stored);
    LocationDialog d(app);
    d.slotNumber.text = "1";
    d.load();
    d.showLocation();
    // No option is selected, since none of these values matches a button.
    ASSERT_EQ(d.selectedLinkType(), -1);
    ASSERT_TRUE(d.storeLocation());
    EXPECT_EQ(app.location(1).linkType.text(), c.expected) << "'" << c.stored << "'";
  }
}

TEST_F(LocationDialogTest, SetDataRefusesWhatTheFileCannotHold) {
  // A new location with all 512 slots in use, or a comma in any value.
  app.locationCount = kLocationSlots;
  open("");
  dlg.edit(dlg.name, "One too many");
  EXPECT_FALSE(dlg.storeLocation());
  EXPECT_EQ(app.locationCount, kLocationSlots);
  // The flag stays set, so the unsaved edit is not treated as stored.
  EXPECT_TRUE(dlg.changed);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "All 512 locations are in use; this location has not been saved.");

  LocationDialog d(app);
  d.slotNumber.text = "2";
  d.load();
  d.showLocation();
  // Refused before anything is written: slot 2 keeps its old address.
  d.edit(d.reportAddress1, "a@example.org, b@example.org");
  EXPECT_FALSE(d.storeLocation());
  EXPECT_EQ(app.location(2).reportAddress1, "a@example.org");
  EXPECT_EQ(host.boxes.back().text, "Commas are not allowed in: E-mail adres 1");
}

TEST_F(LocationDialogTest, CloseQuestions) {
  // Close and the close box ask alike, in the dialog's language; Yes saves as Save does.
  struct Case {
    const char* what;
    const char* lang;
    bool closeBox;
    MsgAnswer answer;
    const char* question;
    bool stored;
  };
  const Case cases[] = {
      {"close, Dutch, yes", "NL", false, MsgAnswer::Yes, "Gegevens zijn gewijzigd!\r\nEerst opslaan?", true},
      {"close, English, no", "UK", false, MsgAnswer::No, "Data is changed!\r\nSaved first?", false},
      {"close, German, yes", "DL", false, MsgAnswer::Yes, "Daten wurden geändert!\r\nZuerst speichern?",
       true},
      {"close box, English", "UK", true, MsgAnswer::Yes, "Data is changed!\r\nSaved first?", true},
      {"close box, French, no", "FR", true, MsgAnswer::No,
       "Les données ont changé !\r\nEnregistrer d'abord ?", false},
      {"close box, Italian", "IT", true, MsgAnswer::Yes, "I dati sono cambiati!\r\nSalvare prima?", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app.settings.language = c.lang;
    app.location(2).name = "North";
    host.boxes.clear();
    // One queued answer for the single Yes/No question.
    host.answers = {c.answer};
    LocationDialog d(app);
    d.slotNumber.text = "2";
    d.load();
    d.showLocation();
    // Renaming sets the changed flag, so closing asks.
    d.edit(d.name, "North Pier");
    if (c.closeBox)
      d.queryClose();
    else
      d.close();
    EXPECT_TRUE(d.closed);
    // The flag is cleared after either answer.
    EXPECT_FALSE(d.changed);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, c.question);
    EXPECT_EQ(host.boxes[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(app.location(2).name, c.stored ? "North Pier" : "North");
  }
}

TEST_F(LocationDialogTest, YesOnClosingRefusesWhatSaveRefuses) {
  // What Save refuses is not stored through the question either: the dialog stays open
  // with the field named, and the slot keeps what it held.
  struct Case {
    const char* what;
    std::function<void(LocationDialog&)> edit;
    const char* named;
  };
  const Case cases[] = {
      {"name cleared", [](auto& d) { d.edit(d.name, ""); }, "- Location\r\n"},
      {"port 0", [](auto& d) { d.edit(d.networkPort, "0"); }, "- Port: 1 to 65535\r\n"},
      {"address out of range", [](auto& d) { d.edit(d.ipAddress, "999.1.1.1"); },
       "- IPnumber: an IPv4 address (four numbers 0 to 255) or a host name\r\n"},
  };
  for (const bool closeBox : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (closeBox ? ", close box" : ", Close"));
      // A copy of slot 2, compared as a whole after the refused store.
      const LocationRecord stored = app.location(2);
      host.boxes.clear();
      host.answers = {MsgAnswer::Yes};
      LocationDialog d(app);
      d.slotNumber.text = "2";
      d.load();
      d.showLocation();
      c.edit(d);
      if (closeBox)
        d.queryClose();
      else
        d.close();
      // Yes runs the same checks as Save; when they fail the dialog stays open.
      EXPECT_FALSE(d.closed);
      EXPECT_EQ(app.location(2), stored);
      // Two boxes: the question first, then the list of failing fields.
      ASSERT_EQ(host.boxes.size(), 2u);
      EXPECT_NE(host.boxes[1].text.find(c.named), std::string::npos) << host.boxes[1].text;
    }
  }
}

TEST_F(LocationDialogTest, AsksOnlyWhenSomethingWouldBeStored) {
  struct Case {
    const char* what;
    std::function<void(LocationDialog&)> edit;
    bool asks;
  };
  const Case cases[] = {
      {"nothing", [](auto&) {}, false},
      {"name typed and undone",
       [](auto& d) {
         d.edit(d.name, "Northx");
         d.edit(d.name, "North");
       },
       false},
      {"option clicked again", [](auto& d) { d.chooseLinkType(3); }, false},
      {"clock sync clicked twice",
       [](auto& d) {
         d.click(d.setClock, false);
         d.click(d.setClock, true);
       },
       false},
      // Nothing typed is lost: a change the changed flag does not see is asked about too.
      {"FTP password", [](auto& d) { d.edit(d.uploadPassword, "changed"); }, true},
      {"port", [](auto& d) { d.edit(d.networkPort, "5001"); }, true},
      {"sensor sets", [](auto& d) { d.pick(d.sensorSets, 1); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.boxes.clear();
    // No is given wherever a question comes, so nothing is stored and every case closes.
    host.answers = {MsgAnswer::No};
    LocationDialog d(app);
    d.slotNumber.text = "2";
    d.load();
    d.showLocation();
    c.edit(d);
    d.close();
    EXPECT_TRUE(d.closed);
    EXPECT_EQ(host.boxes.size(), c.asks ? 1u : 0u);
  }
  // A new location that was left as it opened asks nothing.
  host.boxes.clear();
  // Without a slot number the dialog is a new, empty location.
  LocationDialog fresh(app);
  fresh.load();
  fresh.showLocation();
  fresh.queryClose();
  EXPECT_TRUE(fresh.closed);
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(LocationDialogTest, AnEmptyExtensionIsStoredAsPtm) {
  open("");
  dlg.edit(dlg.name, "Dunes");
  // Option 1 needs no phone number, so the name alone is enough.
  dlg.chooseLinkType(1);
  dlg.saveLocation();
  EXPECT_TRUE(dlg.closed);
  // Slot 3 is the first free slot after the two in use.
  EXPECT_EQ(app.location(3).fileExtension, "PTM");
}

TEST_F(LocationDialogTest, SaveWithMissingFieldsStaysOpen) {
  app.settings.language = "NL";
  open("");
  // No connection type is chosen, which Dutch refuses; the dialog stays open and no slot is added.
  dlg.edit(dlg.name, "Harbour");
  dlg.saveLocation();
  EXPECT_FALSE(dlg.closed);
  EXPECT_EQ(app.locationCount, 2);
  EXPECT_EQ(host.boxes.size(), 1u);
}

}  // namespace
}  // namespace vz
