#include "ui/LocationDialog.h"

#include <gtest/gtest.h>

#include <functional>

#include "config/DialogFixture.h"

namespace vz {
namespace {

class LocationDialogTest : public test::DialogFixture {
 protected:
  LocationDialogTest() {
    app.settings.dataFolder = "/data/";
    app.locationCount = 2;
    LocationRecord& r = app.location(2);
    r.name = "North";
    r.locationCode = "NO1";
    r.phoneNumber = "0201234567";
    r.setClock = YesNo::Ja;
    r.password = "pw";
    r.deleteOnLogger = Choice<YesNo>::parse("yes");
    r.autoStart = YesNo::No;
    r.linkType = LinkType::Lan;
    r.subfolder = "north";
    r.fileExtension = "DAT";
    r.selected = Choice<YesNo>::parse("YES");
    r.sensorSets = "";
    r.ipAddress = "10.0.0.5";
    r.networkPort = "5000";
    r.reportAddress1 = "a@example.org";
    r.reportAddress2 = "b@example.org";
    r.reportWhen1 = MailWhen::OnError;
    r.reportWhen2 = MailWhen::Always;
    r.serialPort = 4;
    r.uploadOn = OnOff::On;
    r.uploadUrl = "ftp.example.org/in";
    r.uploadUser = "up";
    r.uploadPassword = "ftpsecret";
    r.deleteAfterUpload = OnOff::On;
    r.timeOffset = -2;
    r.backupFolder = "/backup/north";
    app.location(1).name = "First";
  }

  // Prepared as the locations dialog prepares it.
  LocationDialog& open(const std::string& id) {
    dlg.txtDatapath.text = app.settings.dataFolder;
    dlg.sDataPath = app.settings.dataFolder;
    dlg.txtID.text = id;
    dlg.Gewijzigd = false;
    dlg.Form_Load();
    dlg.Form_Activate();
    return dlg;
  }

  LocationDialog dlg{app};
};

TEST_F(LocationDialogTest, TextsFollowTheLanguage) {
  // Controls and their text in Dutch, English and German; French and Italian read English.
  struct Item {
    std::function<std::string(const LocationDialog&)> get;
    const char* nl;
    const char* en;
    const char* dl;
  };
  const Item items[] = {
      {[](auto& d) { return d.CmdSluiten.caption; }, "Sluiten", "Close", "Schließen"},
      {[](auto& d) { return d.CmdOpslaan.caption; }, "Opslaan", "Save", "Ablegen"},
      {[](auto& d) { return d.Caption; }, "Lokatie Instellingen", "Configure Location",
       "Konfiguration Ablageort"},
      {[](auto& d) { return d.lblLokatie.caption; }, "Lokatie:", "Location:", "Ablageort:"},
      {[](auto& d) { return d.lblTelefoonnummer.caption; },
       "Telefoonnummer:", "Phonenumber:", "Telefonnummer:"},
      {[](auto& d) { return d.lblWW.caption; }, "Wachtwoord:", "Password:", "Kennwort:"},
      {[](auto& d) { return d.lblIPnummer.caption; }, "IPnummer:", "IPnumber:", "IPnummer:"},
      {[](auto& d) { return d.lblPoortnummer.caption; }, "Poort:", "Port:", "Tor:"},
      {[](auto& d) { return d.lblExt.caption; }, "File ext.:", "File ext.:", "Datenbl. ext.:"},
      {[](auto& d) { return d.lblDatapath.caption; }, "Datapath:", "Datapath:", "Verzeichnis path:"},
      {[](auto& d) { return d.lblSubPath.caption; }, "SubPath:", "SubPath:", "Subpath:"},
      {[](auto& d) { return d.ChkTijdSync.caption; }, "Tijd remote synchroniseren bij inbellen",
       "Synchronise time on datalogger", "Zeit Synchronisation"},
      {[](auto& d) { return d.ChkRemoteDelete.caption; }, "Ontvangen bestanden verwijderen van datalogger",
       "Delete datafiles after receipt", "Löschen der Datenblocks nach Empfang"},
      {[](auto& d) { return d.ChkAutoStart.caption; }, "Lokatie bellen bij autostart via scheduler",
       "Autodial on start with scheduler", "Selbstwahl bei start mit Scheduler"},
      {[](auto& d) { return d.ChkSelect.caption; }, "Lokatie altijd selecteren bij opstarten",
       "Auto select when application started", "Selbstauswahl bei Programmstart"},
      {[](auto& d) { return d.FrameVerbinding.caption; }, "Type verbinding", "Connection Type",
       "Verbindungstyp"},
      {[](auto& d) { return d.lblAantalS.caption; },
       "Aantal Sensorsets:", "Count of Sensorsets:", "Zählimpuls von Sensorsets:"},
      {[](auto& d) { return d.Opt2[0].caption; }, "Modem Analoog", "Modem Analoge", "Modem"},
      {[](auto& d) { return d.Opt2[2].caption; }, "GSM Analoog", "GSM Analoge", "GSM Analoge"},
      {[](auto& d) { return d.Opt2[4].caption; }, "GSM Digitaal", "GSM Digitale", "GSM Digitale"},
      {[](auto& d) { return d.ChkFTP.caption; }, "Actief:", "Active:", "Active:"},
      {[](auto& d) { return d.lblFTPURL.caption; }, "URL", "URL", "URL"},
      {[](auto& d) { return d.lblFTPuser.caption; }, "Gebruikersnaam:", "Username:", "Username:"},
      {[](auto& d) { return d.lblFTPpwd.caption; }, "Wachtwoord:", "Password:", "Kennwort:"},
      {[](auto& d) { return d.ChkDelete.caption; }, "Bestanden verwijderen na FTP upload",
       "Delete source files after FTP upload", "Löschen der Datenblocks nach Empfang"},
      // Design texts in every language.
      {[](auto& d) { return d.Opt2[1].caption; }, "Direct", "Direct", "Direct"},
      {[](auto& d) { return d.Opt2[3].caption; }, "Lan (TCPIP)", "Lan (TCPIP)", "Lan (TCPIP)"},
      {[](auto& d) { return d.lblComport.caption; }, "Comprt:", "Comprt:", "Comprt:"},
      {[](auto& d) { return d.lblBackupPath.caption; }, "BackupPath:", "BackupPath:", "BackupPath:"},
      {[](auto& d) { return d.lblTimeOffset.caption; }, "Time Offset:", "Time Offset:", "Time Offset:"},
      {[](auto& d) { return d.FrameDatalogger.caption; }, "Datalogger", "Datalogger", "Datalogger"},
      {[](auto& d) { return d.ChkFout1.caption; }, "Alleen bij fouten", "Alleen bij fouten",
       "Alleen bij fouten"},
      {[](auto& d) { return d.lblEmail1.caption; }, "E-mail adres 1:", "E-mail adres 1:", "E-mail adres 1:"},
      {[](auto& d) { return d.TabCaptions[1]; }, " E-mail ", " E-mail ", " E-mail "},
  };
  for (const char* lang : {"NL", "UK", "DL", "FR", "IT"}) {
    app.settings.language = lang;
    LocationDialog d(app);
    d.Form_Load();
    for (const Item& item : items) {
      const std::string code = lang;
      const char* expected = code == "NL" ? item.nl : code == "DL" ? item.dl : item.en;
      EXPECT_EQ(item.get(d), expected) << lang;
    }
  }
}

TEST_F(LocationDialogTest, FillsFromTheSlot) {
  open("2");
  EXPECT_EQ(dlg.txtLokatie.text, "North");
  EXPECT_EQ(dlg.txtCode.text, "NO1");
  EXPECT_EQ(dlg.txtTelefoonnummer.text, "0201234567");
  EXPECT_EQ(dlg.txtExt.text, "DAT");
  EXPECT_EQ(dlg.txtIPnummer.text, "10.0.0.5");
  EXPECT_EQ(dlg.txtPoortnummer.text, "5000");
  EXPECT_EQ(dlg.txtWW.text, "pw");
  EXPECT_EQ(dlg.txtSubPath.text, "north");
  EXPECT_EQ(dlg.txtDatapath.text, "/data/north");
  EXPECT_EQ(dlg.txtBackupPath.text, "/backup/north");
  EXPECT_TRUE(dlg.ChkTijdSync.checked) << "Ja counts as on";
  EXPECT_TRUE(dlg.ChkRemoteDelete.checked);
  EXPECT_FALSE(dlg.ChkAutoStart.checked);
  EXPECT_TRUE(dlg.ChkSelect.checked);
  EXPECT_EQ(dlg.selectedOption(), 3);
  EXPECT_FALSE(dlg.CboComport.enabled) << "no serial port for a LAN location";
  EXPECT_EQ(dlg.CboComport.text, "4");
  EXPECT_EQ(dlg.CboAantalS.text, "1") << "an empty sensor-set count shows 1";
  EXPECT_TRUE(dlg.ChkFout1.checked);
  EXPECT_FALSE(dlg.ChkFout2.checked);
  EXPECT_EQ(dlg.txtEmail1.text, "a@example.org");
  EXPECT_TRUE(dlg.ChkFTP.checked);
  EXPECT_TRUE(dlg.ChkDelete.checked);
  EXPECT_EQ(dlg.txtFTPpwd.text, "ftpsecret");
  EXPECT_EQ(dlg.CboTimeOffset.text, "-2");
  EXPECT_EQ(dlg.CboTimeOffset.listIndex, 10);
  EXPECT_FALSE(dlg.Gewijzigd);
  EXPECT_TRUE(host.boxes.empty());
  // Both passwords are masked.
  EXPECT_TRUE(dlg.txtWW.password);
  EXPECT_TRUE(dlg.txtFTPpwd.password);
}

TEST_F(LocationDialogTest, NewLocationStartsEmpty) {
  open("");
  EXPECT_EQ(dlg.txtLokatie.text, "");
  EXPECT_EQ(dlg.selectedOption(), -1);
  EXPECT_EQ(dlg.CboComport.listIndex, -1);
  EXPECT_EQ(dlg.CboTimeOffset.listIndex, -1);
  EXPECT_EQ(dlg.CboAantalS.listIndex, -1);
  EXPECT_EQ(dlg.txtDatapath.text, "/data/");
  EXPECT_FALSE(dlg.Gewijzigd);
}

// A value the pick lists do not hold is reported and kept; the rest of the dialog is filled.
TEST_F(LocationDialogTest, StoredValuesOutsideThePickListsAreKept) {
  app.location(2).serialPort = 0;
  app.location(2).timeOffset = 20;
  open("2");
  EXPECT_EQ(dlg.CboComport.text, "0");
  EXPECT_EQ(dlg.CboComport.listIndex, -1);
  EXPECT_EQ(dlg.txtEmail1.text, "a@example.org");
  EXPECT_TRUE(dlg.ChkFTP.checked);
  ASSERT_EQ(logLines().size(), 1u);
  EXPECT_NE(logLines()[0].find("FrmSubLokatieINI.Activate  "), std::string::npos);
  EXPECT_NE(logLines()[0].find("Comport 0; TIMEOFFSET 20"), std::string::npos);
  EXPECT_EQ(host.boxes.size(), 1u) << "shown outside automatic mode";

  ASSERT_TRUE(dlg.SetData());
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
  const Case cases[] = {
      {"name", [](auto& d) { d.Change(d.txtLokatie, "x"); }, true},
      {"phone", [](auto& d) { d.Change(d.txtTelefoonnummer, "1"); }, true},
      {"password", [](auto& d) { d.Change(d.txtWW, "p"); }, true},
      {"address", [](auto& d) { d.Change(d.txtIPnummer, "1.2.3.4"); }, true},
      {"extension", [](auto& d) { d.Change(d.txtExt, "TXT"); }, true},
      {"code", [](auto& d) { d.Change(d.txtCode, "C"); }, true},
      {"sub-folder", [](auto& d) { d.Change(d.txtSubPath, "s"); }, true},
      {"backup folder", [](auto& d) { d.Change(d.txtBackupPath, "/b"); }, true},
      {"clock sync", [](auto& d) { d.Click(d.ChkTijdSync, false); }, true},
      {"remote delete", [](auto& d) { d.Click(d.ChkRemoteDelete, false); }, true},
      {"autostart", [](auto& d) { d.Click(d.ChkAutoStart, true); }, true},
      {"option", [](auto& d) { d.Opt2_Click(0); }, true},
      {"port", [](auto& d) { d.Change(d.txtPoortnummer, "1"); }, false},
      {"select", [](auto& d) { d.Click(d.ChkSelect, false); }, false},
      {"com port", [](auto& d) { d.Pick(d.CboComport, 0); }, false},
      {"time offset", [](auto& d) { d.Pick(d.CboTimeOffset, 0); }, false},
      {"sensor sets", [](auto& d) { d.Pick(d.CboAantalS, 3); }, false},
      {"mail address", [](auto& d) { d.Change(d.txtEmail1, "c@d"); }, false},
      {"mail on error", [](auto& d) { d.Click(d.ChkFout2, true); }, false},
      {"ftp active", [](auto& d) { d.Click(d.ChkFTP, false); }, false},
      {"ftp password", [](auto& d) { d.Change(d.txtFTPpwd, "new"); }, false},
      {"ftp delete", [](auto& d) { d.Click(d.ChkDelete, false); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LocationDialog d(app);
    d.txtID.text = "2";
    d.Form_Load();
    d.Form_Activate();
    ASSERT_FALSE(d.Gewijzigd);
    c.act(d);
    EXPECT_EQ(d.Gewijzigd, c.changed);
  }
}

TEST_F(LocationDialogTest, TypingRules) {
  open("");
  dlg.Opt2_Click(0);
  EXPECT_TRUE(dlg.CboComport.enabled);
  for (uint16_t key : {uint16_t{'5'}, uint16_t{'W'}, uint16_t{'w'}, uint16_t{'.'}, uint16_t{8}, uint16_t{22}})
    EXPECT_EQ(dlg.txtTelefoonnummer_KeyPress(key), key) << key;
  for (uint16_t key : {uint16_t{','}, uint16_t{'-'}, uint16_t{'a'}, uint16_t{' '}})
    EXPECT_EQ(dlg.txtTelefoonnummer_KeyPress(key), 0) << key;
  dlg.Opt2_Click(3);
  EXPECT_FALSE(dlg.CboComport.enabled);
  EXPECT_EQ(dlg.txtTelefoonnummer_KeyPress('W'), 0) << "LAN takes digits and dots only";
  EXPECT_EQ(dlg.txtTelefoonnummer_KeyPress('7'), '7');

  dlg.Change(dlg.txtSubPath, "south");
  EXPECT_EQ(dlg.txtDatapath.text, "/data/south");
  dlg.Change(dlg.txtExt, "dat");
  dlg.txtExt_LostFocus();
  EXPECT_EQ(dlg.txtExt.text, "DAT");
}

TEST_F(LocationDialogTest, APastedCommaIsReportedWhenLeavingThePhoneBox) {
  open("");
  dlg.Change(dlg.txtTelefoonnummer, "020,123");
  EXPECT_FALSE(dlg.txtTelefoonnummer_LostFocus()) << "the focus goes back to the box";
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text,
            "Er mogen geen komma's in het telefoonnummer staan!\r\nGebruik een W i.p.v een komma!");
  dlg.Change(dlg.txtTelefoonnummer, "020W123");
  EXPECT_TRUE(dlg.txtTelefoonnummer_LostFocus());
  EXPECT_EQ(host.boxes.size(), 1u);
}

TEST_F(LocationDialogTest, TestVeldenPerConnectionType) {
  struct Case {
    const char* lang;
    int option;  // -1: none
    const char* name;
    const char* ext;
    const char* phone;
    const char* ip;
    const char* port;
    const char* list;  // nullptr: passes
  };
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
    d.Form_Load();
    if (c.option >= 0) d.Opt2_Click(c.option);
    d.Change(d.txtLokatie, c.name);
    d.Change(d.txtExt, c.ext);
    d.Change(d.txtTelefoonnummer, c.phone);
    d.Change(d.txtIPnummer, c.ip);
    d.Change(d.txtPoortnummer, c.port);
    const bool ok = d.TestVelden();
    EXPECT_EQ(ok, c.list == nullptr);
    if (c.list == nullptr) {
      EXPECT_TRUE(host.boxes.empty());
      continue;
    }
    ASSERT_EQ(host.boxes.size(), 1u);
    const std::string head = std::string(c.lang) == "NL"
                                 ? "De volgende velden zijn niet of niet juist ingevuld: "
                                 : "The following fields are empty or wrong: ";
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
  for (const Case& c : {Case{"3", "-5", nullptr}, Case{"COM3", "0", "- Comprt: a number from 1\r\n"},
                        Case{"0", "0", "- Comprt: a number from 1\r\n"},
                        Case{"2", "1.5", "- Time Offset: a whole number\r\n"}}) {
    SCOPED_TRACE(std::string(c.comport) + " " + c.offset);
    host.boxes.clear();
    LocationDialog d(app);
    d.Form_Load();
    d.Opt2_Click(1);
    d.Change(d.txtLokatie, "N");
    d.Change(d.txtExt, "DAT");
    d.CboComport.text = c.comport;
    d.CboTimeOffset.text = c.offset;
    EXPECT_EQ(d.TestVelden(), c.list == nullptr);
    if (c.list != nullptr) {
      ASSERT_EQ(host.boxes.size(), 1u);
      EXPECT_NE(host.boxes[0].text.find(c.list), std::string::npos) << host.boxes[0].text;
    }
  }
}

TEST_F(LocationDialogTest, SaveOfANewLanLocation) {
  open("");
  dlg.Change(dlg.txtLokatie, "Harbour");
  dlg.Change(dlg.txtExt, "DAT");
  dlg.Opt2_Click(3);
  dlg.Change(dlg.txtIPnummer, "192.168.1.20");
  dlg.Change(dlg.txtPoortnummer, "5001");
  dlg.CmdOpslaan_Click();
  EXPECT_TRUE(dlg.Closed);
  EXPECT_FALSE(dlg.Gewijzigd);
  ASSERT_EQ(app.locationCount, 3);
  const LocationRecord& r = app.location(3);
  EXPECT_EQ(r.name, "Harbour");
  EXPECT_EQ(r.linkType.text(), "3");
  EXPECT_EQ(r.serialPort, 1);
  EXPECT_EQ(r.timeOffset, 0);
  EXPECT_EQ(r.ipAddress, "192.168.1.20");
  EXPECT_EQ(r.networkPort, "5001");
  EXPECT_EQ(r.setClock.text(), "No");
  EXPECT_EQ(r.sensorSets, "");
  EXPECT_EQ(r.uploadOn.text(), "0");
  EXPECT_EQ(app.location(2).name, "North") << "the other slots are untouched";
}

TEST_F(LocationDialogTest, SetDataStoresEveryField) {
  open("2");
  dlg.Change(dlg.txtLokatie, "North 2");
  dlg.Change(dlg.txtCode, "NO2");
  dlg.Opt2_Click(2);
  dlg.Change(dlg.txtTelefoonnummer, "0031W20");
  dlg.Click(dlg.ChkTijdSync, false);
  dlg.Click(dlg.ChkAutoStart, true);
  dlg.Click(dlg.ChkSelect, false);
  dlg.Pick(dlg.CboComport, 7);
  dlg.Pick(dlg.CboAantalS, 11);
  dlg.Click(dlg.ChkFout2, true);
  dlg.Change(dlg.txtEmail2, "c@example.org");
  dlg.Click(dlg.ChkDelete, false);
  dlg.Change(dlg.txtFTPpwd, "newsecret");
  dlg.Pick(dlg.CboTimeOffset, 25);
  ASSERT_TRUE(dlg.SetData());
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
  EXPECT_EQ(r.reportWhen1.text(), "1");
  EXPECT_EQ(r.reportWhen2.text(), "1");
  EXPECT_EQ(r.reportAddress2, "c@example.org");
  EXPECT_EQ(r.uploadOn.text(), "1");
  EXPECT_EQ(r.deleteAfterUpload.text(), "0");
  EXPECT_EQ(r.uploadPassword, "newsecret");
  EXPECT_EQ(r.timeOffset, 13);
  EXPECT_EQ(r.subfolder, "north");
  EXPECT_EQ(r.backupFolder, "/backup/north");
  EXPECT_FALSE(dlg.Gewijzigd);
}

TEST_F(LocationDialogTest, ConnectionTypeWithoutAChoice) {
  struct Case {
    const char* stored;
    const char* expected;
  };
  // With no option chosen the stored type stays, and an empty one becomes modem.
  const Case cases[] = {{"", "0"}, {"  ", "0"}, {"7", "7"}};
  for (const Case& c : cases) {
    app.location(1).linkType = Choice<LinkType>::parse(c.stored);
    LocationDialog d(app);
    d.txtID.text = "1";
    d.Form_Load();
    d.Form_Activate();
    ASSERT_EQ(d.selectedOption(), -1);
    ASSERT_TRUE(d.SetData());
    EXPECT_EQ(app.location(1).linkType.text(), c.expected) << "'" << c.stored << "'";
  }
}

TEST_F(LocationDialogTest, SetDataRefusesWhatTheFileCannotHold) {
  // A new location with all 512 slots in use, or a comma in any value.
  app.locationCount = kLocationSlots;
  open("");
  dlg.Change(dlg.txtLokatie, "One too many");
  EXPECT_FALSE(dlg.SetData());
  EXPECT_EQ(app.locationCount, kLocationSlots);
  EXPECT_TRUE(dlg.Gewijzigd);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "All 512 locations are in use; this location has not been saved.");

  LocationDialog d(app);
  d.txtID.text = "2";
  d.Form_Load();
  d.Form_Activate();
  d.Change(d.txtEmail1, "a@example.org, b@example.org");
  EXPECT_FALSE(d.SetData());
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
    host.answers = {c.answer};
    LocationDialog d(app);
    d.txtID.text = "2";
    d.Form_Load();
    d.Form_Activate();
    d.Change(d.txtLokatie, "North Pier");
    if (c.closeBox)
      d.Form_QueryUnload();
    else
      d.CmdSluiten_Click();
    EXPECT_TRUE(d.Closed);
    EXPECT_FALSE(d.Gewijzigd);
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
      {"name cleared", [](auto& d) { d.Change(d.txtLokatie, ""); }, "- Location\r\n"},
      {"port 0", [](auto& d) { d.Change(d.txtPoortnummer, "0"); }, "- Port: 1 to 65535\r\n"},
      {"address out of range", [](auto& d) { d.Change(d.txtIPnummer, "999.1.1.1"); },
       "- IPnumber: an IPv4 address (four numbers 0 to 255) or a host name\r\n"},
  };
  for (const bool closeBox : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (closeBox ? ", close box" : ", Close"));
      const LocationRecord stored = app.location(2);
      host.boxes.clear();
      host.answers = {MsgAnswer::Yes};
      LocationDialog d(app);
      d.txtID.text = "2";
      d.Form_Load();
      d.Form_Activate();
      c.edit(d);
      if (closeBox)
        d.Form_QueryUnload();
      else
        d.CmdSluiten_Click();
      EXPECT_FALSE(d.Closed);
      EXPECT_EQ(app.location(2), stored);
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
         d.Change(d.txtLokatie, "Northx");
         d.Change(d.txtLokatie, "North");
       },
       false},
      {"option clicked again", [](auto& d) { d.Opt2_Click(3); }, false},
      {"clock sync clicked twice",
       [](auto& d) {
         d.Click(d.ChkTijdSync, false);
         d.Click(d.ChkTijdSync, true);
       },
       false},
      // Nothing typed is lost: a change the changed flag does not see is asked about too.
      {"FTP password", [](auto& d) { d.Change(d.txtFTPpwd, "changed"); }, true},
      {"port", [](auto& d) { d.Change(d.txtPoortnummer, "5001"); }, true},
      {"sensor sets", [](auto& d) { d.Pick(d.CboAantalS, 1); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.boxes.clear();
    host.answers = {MsgAnswer::No};
    LocationDialog d(app);
    d.txtID.text = "2";
    d.Form_Load();
    d.Form_Activate();
    c.edit(d);
    d.CmdSluiten_Click();
    EXPECT_TRUE(d.Closed);
    EXPECT_EQ(host.boxes.size(), c.asks ? 1u : 0u);
  }
  // A new location that was left as it opened asks nothing.
  host.boxes.clear();
  LocationDialog fresh(app);
  fresh.Form_Load();
  fresh.Form_Activate();
  fresh.Form_QueryUnload();
  EXPECT_TRUE(fresh.Closed);
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(LocationDialogTest, AnEmptyExtensionIsStoredAsPtm) {
  open("");
  dlg.Change(dlg.txtLokatie, "Dunes");
  dlg.Opt2_Click(1);
  dlg.CmdOpslaan_Click();
  EXPECT_TRUE(dlg.Closed);
  EXPECT_EQ(app.location(3).fileExtension, "PTM");
}

TEST_F(LocationDialogTest, SaveWithMissingFieldsStaysOpen) {
  app.settings.language = "NL";
  open("");
  dlg.Change(dlg.txtLokatie, "Harbour");
  dlg.CmdOpslaan_Click();
  EXPECT_FALSE(dlg.Closed);
  EXPECT_EQ(app.locationCount, 2);
  EXPECT_EQ(host.boxes.size(), 1u);
}

}  // namespace
}  // namespace vz
