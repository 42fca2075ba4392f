#include "ui/SettingsDialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "config/DialogFixture.h"
#include "config/SettingsFile.h"
#include "ui/FolderPicker.h"

namespace vz {
namespace {

class SettingsDialogTest : public test::DialogFixture {
 protected:
  SettingsDialogTest() {
    SystemSettings& s = app.settings;
    // Saving makes the folders: they stay inside the test.
    s.dataFolder = homeDir.path() + "/counts/";
    s.backupDataFolder = homeDir.path() + "/backup/";
    s.redials = "3";
    s.dialPrefix = "0W";
    s.fetchPasses = 2;
    s.language = "UK";
    s.analyse = OnOff::On;
    s.speakerVolume = "2";
    s.blacklistReset = "AT%TCB";
    s.smtpServer = "mail.example.org";
    s.smtpUser = "counter";
    s.smtpPassword = "secret";
    s.mailFrom = "counts@example.org";
    s.mailSubject = "Counts";
    s.keepDays = 90;  // not on the dialog: kept as read
    dir.write("VERuzudive.ini", "[VERuzudive Instellingen]\r\nDATAPATH=/old/\r\n");
  }

  SettingsDialog& open() {
    dlg.Form_Load();
    return dlg;
  }

  SettingsDialog dlg{app};
};

struct TextRow {
  const char* lang;
  const char* caption;
  const char* sluiten;
  const char* opslaan;
  const char* redials;
  const char* herhaal;
  const char* prifix;
  const char* taal;
  const char* analyse;
  const char* dataMap;
  const char* backupMap;
};

const TextRow kEnglish{"UK",
                       "System Configuration",
                       "Close",
                       "Save",
                       "Count of repeat number dialing:",
                       "Count of repeat file received after failed:",
                       "Prifix dialnumber:",
                       "Language:",
                       "Files after receive check on '0' counts",
                       "Data Directory:",
                       "Backup Directory:"};

TEST_F(SettingsDialogTest, TextsFollowTheLanguage) {
  TextRow fr = kEnglish, it = kEnglish, none = kEnglish;
  fr.lang = "FR";
  it.lang = "IT";
  none.lang = "";
  const TextRow rows[] = {
      {"NL", "Systeem Instellingen", "Sluiten", "Opslaan",
       "Aantal keren opnieuw proberen bellen via modem:", "Aantal keren bestanden ophalen bij fout:",
       "Prifix nummer:", "Taal:", "Bestanden controleren op '0' tellingen", "Data map:", "Data Backup map:"},
      {"DL", "Systemkonfiguration", "Schließen", "Ablegen",
       "Anzahl der wiederholten Anwahlen:", "Anzahl der wiederholten Datenblocks nach Versagen:",
       "Dialnumber Prifix:", "Sprache:", "Akten, nachdem Überprüfung auf empfangen Sie, '0'zählt",
       "Daten Verzeichnis:", "Daten Back Verzeichnis:"},
      kEnglish,
      fr,
      it,
      none,
  };
  for (const TextRow& r : rows) {
    SCOPED_TRACE(r.lang);
    app.settings.language = r.lang;
    SettingsDialog d(app);
    d.InitTeksten();
    EXPECT_EQ(d.Caption, r.caption);
    EXPECT_EQ(d.Cmdsluiten.caption, r.sluiten);
    EXPECT_EQ(d.CmdOpslaan.caption, r.opslaan);
    EXPECT_EQ(d.lblRedial.caption, r.redials);
    EXPECT_EQ(d.lblAantalHerhaal.caption, r.herhaal);
    EXPECT_EQ(d.lblPrifix.caption, r.prifix);
    EXPECT_EQ(d.lblTaal.caption, r.taal);
    EXPECT_EQ(d.ChkAnalyse.caption, r.analyse);
    EXPECT_EQ(d.lblDataMap.caption, r.dataMap);
    EXPECT_EQ(d.lblDataBackupMap.caption, r.backupMap);
    // Texts outside the table keep their design text in every language.
    EXPECT_EQ(d.TabCaptions[0], "  Algemeen  ");
    EXPECT_EQ(d.TabCaptions[1], "  Email instellingen ");
    EXPECT_EQ(d.lblBlacklist.caption, "Modem Blacklist Reset string:");
    EXPECT_EQ(d.lblsmtp.caption, "SMTP server:");
  }
}

TEST_F(SettingsDialogTest, FillsFromTheSettingsAndStartsUnchanged) {
  open();
  EXPECT_EQ(dlg.CboTaal.text, "UK");
  EXPECT_EQ(dlg.CboTaal.listIndex, 0);
  EXPECT_EQ(dlg.txtDataMap.text, homeDir.path() + "/counts/");
  EXPECT_EQ(dlg.txtDataBackupMap.text, homeDir.path() + "/backup/");
  EXPECT_EQ(dlg.txtPrifix.text, "0W");
  EXPECT_EQ(dlg.CboRedial.text, "3");
  EXPECT_EQ(dlg.CboRedial.listIndex, 2);
  EXPECT_EQ(dlg.CboAantalHerhaal.text, "2");
  EXPECT_TRUE(dlg.ChkAnalyse.checked);
  EXPECT_EQ(dlg.CboSpeaker.text, "2");
  EXPECT_EQ(dlg.txtBlacklist.text, "AT%TCB");
  EXPECT_EQ(dlg.txtsmtp.text, "mail.example.org");
  EXPECT_EQ(dlg.txtUserID.text, "counter");
  EXPECT_EQ(dlg.txtPassword.text, "secret");
  EXPECT_TRUE(dlg.txtPassword.password);
  EXPECT_EQ(dlg.txtMailafzender.text, "counts@example.org");
  EXPECT_EQ(dlg.txtMailOnderwerp.text, "Counts");
  EXPECT_FALSE(dlg.Gewijzigd);
  EXPECT_FALSE(host.busyPointer);
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(SettingsDialogTest, EmptySettingsTakeTheDefaults) {
  app.settings = SystemSettings{};
  open();
  const std::string home = homeDir.path();
  EXPECT_EQ(dlg.CboTaal.text, "UK");
  EXPECT_EQ(dlg.txtDataMap.text, home + "/VRQ_DATA/");
  EXPECT_EQ(dlg.txtDataBackupMap.text, home + "/VRQ_DATA/BAK/");
  EXPECT_EQ(dlg.CboRedial.text, "1");
  EXPECT_EQ(dlg.CboAantalHerhaal.text, "1");
  EXPECT_FALSE(dlg.ChkAnalyse.checked);
  EXPECT_FALSE(dlg.Gewijzigd);

  dlg.CmdOpslaan_Click();
  const std::string ini = dir.read("VERuzudive.ini");
  EXPECT_NE(ini.find("\r\nDATAPATH=" + home + "/VRQ_DATA/\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("\r\nBACKUPDATAPATH=" + home + "/VRQ_DATA/BAK/\r\n"), std::string::npos) << ini;
}

// Values the pick lists do not offer (a file without REDIAL reads as "0") must not leave the
// rest of the dialog empty, and a Save keeps them.
TEST_F(SettingsDialogTest, ValuesOutsideThePickListsAreKeptAndReported) {
  app.settings.redials = "0";
  app.settings.fetchPasses = 9;
  app.settings.speakerVolume = "7";
  open();
  EXPECT_EQ(dlg.CboRedial.text, "0");
  EXPECT_EQ(dlg.CboRedial.listIndex, -1);
  EXPECT_EQ(dlg.CboAantalHerhaal.listIndex, -1);
  EXPECT_EQ(dlg.txtMailOnderwerp.text, "Counts") << "the controls after a bad value are filled too";
  EXPECT_FALSE(dlg.Gewijzigd);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_NE(host.boxes[0].text.find("- Count of repeat number dialing: 0\r\n"), std::string::npos);
  EXPECT_NE(host.boxes[0].text.find("- Count of repeat file received after failed: 9\r\n"),
            std::string::npos);
  EXPECT_NE(host.boxes[0].text.find("- Modem Speaker Volume: 7\r\n"), std::string::npos);

  dlg.CmdOpslaan_Click();
  const std::string ini = dir.read("VERuzudive.ini");
  EXPECT_NE(ini.find("\r\nREDIAL=0\r\n"), std::string::npos);
  EXPECT_NE(ini.find("\r\nREPEATCOUNTS=9\r\n"), std::string::npos);
  EXPECT_NE(ini.find("\r\nSPEAKERVOL=7\r\n"), std::string::npos);
}

TEST_F(SettingsDialogTest, ChangedFlagRules) {
  struct Case {
    const char* what;
    std::function<void(SettingsDialog&)> act;
    bool changed;
  };
  const Case cases[] = {
      {"language pick", [](auto& d) { d.Pick(d.CboTaal, 1); }, true},
      {"redial pick", [](auto& d) { d.Pick(d.CboRedial, 0); }, true},
      {"repeat pick", [](auto& d) { d.Pick(d.CboAantalHerhaal, 5); }, true},
      {"speaker pick", [](auto& d) { d.Pick(d.CboSpeaker, 0); }, false},
      {"analysis click", [](auto& d) { d.ChkAnalyse_Click(false); }, true},
      {"data folder", [](auto& d) { d.Change(d.txtDataMap, "/x"); }, true},
      {"backup folder", [](auto& d) { d.Change(d.txtDataBackupMap, "/y"); }, true},
      {"smtp server", [](auto& d) { d.Change(d.txtsmtp, "s"); }, true},
      {"smtp user", [](auto& d) { d.Change(d.txtUserID, "u"); }, true},
      {"smtp password", [](auto& d) { d.Change(d.txtPassword, "p"); }, true},
      {"sender", [](auto& d) { d.Change(d.txtMailafzender, "f"); }, true},
      {"subject", [](auto& d) { d.Change(d.txtMailOnderwerp, "o"); }, true},
      {"blacklist", [](auto& d) { d.Change(d.txtBlacklist, "ATX"); }, false},
      {"prefix text alone", [](auto& d) { d.Change(d.txtPrifix, "9"); }, false},
      {"prefix key swallowed", [](auto& d) { EXPECT_EQ(d.txtPrifix_KeyPress('a'), 0); }, true},
      {"prefix key passed", [](auto& d) { EXPECT_EQ(d.txtPrifix_KeyPress('W'), 'W'); }, true},
      {"same text again", [](auto& d) { d.Change(d.txtsmtp, "mail.example.org"); }, false},
      {"stale days", [](auto& d) { d.Change(d.txtStaleDays, "5"); }, true},
      {"alert address", [](auto& d) { d.Change(d.txtAlertAddress, "ops@example.org"); }, true},
      {"lines at once", [](auto& d) { d.Change(d.txtLinesAtOnce, "4"); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SettingsDialog d(app);
    d.Form_Load();
    ASSERT_FALSE(d.Gewijzigd);
    c.act(d);
    EXPECT_EQ(d.Gewijzigd, c.changed);
  }
}

TEST_F(SettingsDialogTest, SaveWritesTheControlsAndStaysOpen) {
  open();
  dlg.Pick(dlg.CboTaal, 2);  // DL
  dlg.ChkAnalyse_Click(false);
  dlg.CmdOpslaan_Click();
  EXPECT_FALSE(dlg.Gewijzigd);
  EXPECT_FALSE(dlg.Closed);
  EXPECT_EQ(
      dir.read("VERuzudive.ini"),
      "[VERuzudive Instellingen]\r\nDATAPATH=" + homeDir.path() +
          "/counts/\r\nBACKUPDATAPATH=" + homeDir.path() +
          "/backup/\r\n"
          "DIALNUMBER-PREFIX=0W\r\nREPEATCOUNTS=2\r\nLANGUAGE=DL\r\nREDIAL=3\r\nANALYSE=0\r\nSPEAKERVOL=2\r\n"
          "BLACKLISTRESET=AT%TCB\r\nSMTPServer=mail.example.org\r\nSMTPID=counter\r\nSMTPWW=secret\r\n"
          "SMTPFROM=counts@example.org\r\nSMTPSUBJECT=Counts\r\nSTALEDAYS=2\r\nALERTADDRESS=\r\nLINES="
          "1\r\nSTATUSDIR=status\r\nPROMETHEUSDIR=\r\nKEEPDAYS=90\r\nRETRYROUNDS=0\r\nRETRYWAIT=5\r\nWINDOW="
          "\r\n");
  EXPECT_EQ(dir.read("VERuzudive.bak"), "[VERuzudive Instellingen]\r\nDATAPATH=/old/\r\n");
}

TEST_F(SettingsDialogTest, MonitoringTabTextsInFiveLanguages) {
  struct Case {
    const char* lang;
    const char* tab;
    const char* staleDays;
    const char* linesAtOnce;
  };
  const Case cases[] = {
      {"NL", "  Bewaking  ",
       "Dagen zonder nieuwe data voor een alarm (0 = geen alarm):", "Aantal lijnen tegelijk:"},
      {"UK", "  Monitoring  ",
       "Days without new data before an alert (0 = no alerts):", "Lines served at once:"},
      {"DL", "  Überwachung  ",
       "Tage ohne neue Daten vor einer Warnung (0 = keine Warnungen):", "Gleichzeitig bediente Leitungen:"},
      {"FR", "  Surveillance  ", "Jours sans nouvelles données avant une alerte (0 = pas d'alertes) :",
       "Lignes servies en même temps :"},
      {"IT", "  Monitoraggio  ", "Giorni senza nuovi dati prima di un avviso (0 = nessun avviso):",
       "Linee servite contemporaneamente:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    app.settings.language = c.lang;
    SettingsDialog d(app);
    d.InitTeksten();
    EXPECT_EQ(d.TabCaptions[2], c.tab);
    EXPECT_EQ(d.lblStaleDays.caption, c.staleDays);
    EXPECT_EQ(d.lblLinesAtOnce.caption, c.linesAtOnce);
    EXPECT_FALSE(d.lblAlertAddress.caption.empty());
  }
}

TEST_F(SettingsDialogTest, MonitoringTabShowsAndWritesItsKeys) {
  app.settings.staleDays = 0;
  app.settings.alertAddress = "night@example.org";
  app.settings.linesAtOnce = 4;
  open();
  EXPECT_EQ(dlg.txtStaleDays.text, "0");
  EXPECT_EQ(dlg.txtAlertAddress.text, "night@example.org");
  EXPECT_EQ(dlg.txtLinesAtOnce.text, "4");
  EXPECT_FALSE(dlg.Gewijzigd);

  dlg.Change(dlg.txtStaleDays, "7");
  dlg.Change(dlg.txtAlertAddress, "ops@example.org; duty@example.org");
  dlg.Change(dlg.txtLinesAtOnce, "8");
  dlg.Change(dlg.txtStatusDir, "/srv/www/counts");
  dlg.Change(dlg.txtPrometheusDir, "/var/lib/prometheus/node-exporter");
  dlg.CmdOpslaan_Click();
  EXPECT_FALSE(dlg.Gewijzigd);
  const std::string ini = dir.read("VERuzudive.ini");
  EXPECT_NE(ini.find("SMTPSUBJECT=Counts\r\nSTALEDAYS=7\r\nALERTADDRESS=ops@example.org; duty@example.org\r\n"
                     "LINES=8\r\nSTATUSDIR=/srv/www/counts\r\n"
                     "PROMETHEUSDIR=/var/lib/prometheus/node-exporter\r\n"),
            std::string::npos)
      << ini;
  EXPECT_EQ(dlg.txtNumber_KeyPress('5'), '5');
  EXPECT_EQ(dlg.txtNumber_KeyPress('-'), 0);
}

TEST_F(SettingsDialogTest, MonitoringValuesAreCheckedBeforeWriting) {
  struct Case {
    const char* staleDays;
    const char* lines;
    const char* address;
    const char* refusal;  // empty: written
  };
  const Case cases[] = {
      {"0", "1", "", ""},
      {"365", "64", "ops@example.org", ""},
      {" 3 ", "2", "", ""},
      {"", "1", "",
       "Enter a whole number within the range here:\r\n\r\n"
       "- Days without new data before an alert (0 = no alerts):  (0 - 365)\r\n"},
      {"2.5", "0", "",
       "Enter a whole number within the range here:\r\n\r\n"
       "- Days without new data before an alert (0 = no alerts): 2.5 (0 - 365)\r\n"
       "- Lines served at once: 0 (1 - 64)\r\n"},
      {"-1", "1", "", "- Days without new data before an alert (0 = no alerts): -1 (0 - 365)\r\n"},
      {"366", "65", "", "- Lines served at once: 65 (1 - 64)\r\n"},
      {"2", "x", "", "- Lines served at once: x (1 - 64)\r\n"},
      {"2", "1", "a@example.org,b@example.org",
       "Commas and line breaks are not allowed in:\r\n\r\n"
       "- Alert e-mail address (empty: the location's addresses):\r\n"},
      {"2", "1", "a@example.org\nb@example.org", "- Alert e-mail address"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.staleDays) + " | " + c.lines + " | " + c.address);
    dir.write("VERuzudive.ini", "[VERuzudive Instellingen]\r\n");
    host.boxes.clear();
    SettingsDialog d(app);
    d.Form_Load();
    d.Change(d.txtStaleDays, c.staleDays);
    d.Change(d.txtLinesAtOnce, c.lines);
    d.Change(d.txtAlertAddress, c.address);
    const bool written = d.writeSettings();
    const std::string ini = dir.read("VERuzudive.ini");
    if (std::string(c.refusal).empty()) {
      EXPECT_TRUE(written);
      EXPECT_TRUE(host.boxes.empty());
      EXPECT_NE(ini.find("\r\nALERTADDRESS=" + std::string(c.address) + "\r\n"), std::string::npos) << ini;
    } else {
      EXPECT_FALSE(written);
      EXPECT_EQ(ini, "[VERuzudive Instellingen]\r\n") << "nothing written";
      ASSERT_EQ(host.boxes.size(), 1u);
      EXPECT_NE(host.boxes[0].text.find(c.refusal), std::string::npos) << host.boxes[0].text;
      EXPECT_TRUE(d.Gewijzigd);
    }
  }
}

TEST_F(SettingsDialogTest, CommasAndLineBreaksAreRefusedNamingTheField) {
  const std::string before = dir.read("VERuzudive.ini");
  open();
  dlg.Change(dlg.txtBlacklist, "AT&F,X0");
  dlg.Change(dlg.txtMailOnderwerp, "Counts\nNorth");
  host.boxes.clear();
  dlg.CmdOpslaan_Click();
  EXPECT_TRUE(dlg.Gewijzigd);
  EXPECT_EQ(dir.read("VERuzudive.ini"), before);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text,
            "Commas and line breaks are not allowed in:\r\n\r\n- Modem Blacklist Reset string:\r\n"
            "- Mail onderwerp:\r\n");

  // The close question's Yes takes the same check and keeps the dialog open.
  host.boxes.clear();
  dlg.Cmdsluiten_Click();
  EXPECT_FALSE(dlg.Closed);
  EXPECT_EQ(dir.read("VERuzudive.ini"), before);

  dlg.Change(dlg.txtBlacklist, "AT&F X0");
  dlg.Change(dlg.txtMailOnderwerp, "Counts North");
  dlg.CmdOpslaan_Click();
  EXPECT_NE(dir.read("VERuzudive.ini").find("BLACKLISTRESET=AT&F X0\r\nSMTPServer="), std::string::npos);
}

TEST_F(SettingsDialogTest, FailedSaveKeepsTheChangedFlag) {
  const std::string before = dir.read("VERuzudive.ini");
  std::filesystem::create_directory(dir.file("VERuzudive.ini.~tmp"));  // the new file cannot be made
  open();
  dlg.Change(dlg.txtsmtp, "other");
  dlg.CmdOpslaan_Click();
  EXPECT_TRUE(dlg.Gewijzigd);
  EXPECT_EQ(dir.read("VERuzudive.ini"), before);
  ASSERT_EQ(logLines().size(), 1u);
  EXPECT_NE(logLines()[0].find("FrmConnectInstellingen.WriteConnectINI  "), std::string::npos);
}

TEST_F(SettingsDialogTest, CloseAsksOnlyWhenSomethingWouldBeWritten) {
  struct Case {
    const char* what;
    std::function<void(SettingsDialog&)> edit;
    bool asks;
  };
  const Case cases[] = {
      {"nothing", [](auto&) {}, false},
      {"server typed and undone",
       [](auto& d) {
         d.Change(d.txtsmtp, "other");
         d.Change(d.txtsmtp, "mail.example.org");
       },
       false},
      {"analysis clicked twice",
       [](auto& d) {
         d.ChkAnalyse_Click(false);
         d.ChkAnalyse_Click(true);
       },
       false},
      {"prefix key typed and erased",
       [](auto& d) {
         d.txtPrifix_KeyPress('9');
         d.Change(d.txtPrifix, "0W9");
         d.Change(d.txtPrifix, "0W");
       },
       false},
      // Nothing typed is lost: a change the changed flag does not see is asked about too.
      {"speaker volume", [](auto& d) { d.Pick(d.CboSpeaker, 0); }, true},
      {"blacklist", [](auto& d) { d.Change(d.txtBlacklist, "ATX"); }, true},
  };
  for (const bool closeBox : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (closeBox ? ", close box" : ", Close"));
      host.boxes.clear();
      host.answers = {MsgAnswer::No};
      SettingsDialog d(app);
      d.Form_Load();
      c.edit(d);
      if (closeBox)
        d.Form_QueryUnload();
      else
        d.Cmdsluiten_Click();
      EXPECT_TRUE(d.Closed);
      EXPECT_EQ(host.boxes.size(), c.asks ? 1u : 0u);
    }
  }
  EXPECT_EQ(dir.read("VERuzudive.ini"), "[VERuzudive Instellingen]\r\nDATAPATH=/old/\r\n");
}

TEST_F(SettingsDialogTest, CloseQuestionByLanguage) {
  struct Case {
    const char* lang;
    const char* question;
  };
  const Case cases[] = {{"NL", "Bestanden zijn gewijzigd\r\nEerst opslaan?"},
                        {"UK", "Data has changed\r\nSave first?"},
                        {"DL", "Daten wurden geändert\r\nZuerst speichern?"},
                        {"FR", "Les données ont changé\r\nEnregistrer d'abord ?"},
                        {"IT", "I dati sono cambiati\r\nSalvare prima?"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    app.settings.language = c.lang;
    host.boxes.clear();
    host.answers = {MsgAnswer::No};
    SettingsDialog d(app);
    d.Form_Load();
    d.Change(d.txtsmtp, "changed");
    d.Cmdsluiten_Click();
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, c.question);
    EXPECT_EQ(host.boxes[0].buttons, MsgButtons::YesNo);
    EXPECT_TRUE(d.Closed) << "No closes without writing";
  }
  EXPECT_EQ(dir.read("VERuzudive.ini"), "[VERuzudive Instellingen]\r\nDATAPATH=/old/\r\n");
}

TEST_F(SettingsDialogTest, CloseYesWritesWhenBothFoldersAreFilled) {
  app.settings.language = "NL";
  open();
  dlg.Pick(dlg.CboTaal, 2);  // DL
  host.answers = {MsgAnswer::Yes};
  dlg.Cmdsluiten_Click();
  EXPECT_TRUE(dlg.Closed);
  EXPECT_NE(dir.read("VERuzudive.ini").find("\r\nLANGUAGE=DL\r\n"), std::string::npos);
}

TEST_F(SettingsDialogTest, CloseYesWithAnEmptyFolderStaysOpen) {
  struct Case {
    const char* lang;
    bool emptyData;
    const char* message;
  };
  const Case cases[] = {
      {"UK", false, "Fields are empty:\r\n - Data backup directory\r\n"},
      {"UK", true, "Fields are empty:\r\n - Data directory\r\n - Data backup directory\r\n"},
      {"NL", true,
       "De volgende velden zijn niet of niet juist ingevuld:\r\n - Datamap\r\n - Data backup map\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    app.settings.language = c.lang;
    host.boxes.clear();
    host.answers = {MsgAnswer::Yes};
    SettingsDialog d(app);
    d.Form_Load();
    d.Change(d.txtDataBackupMap, "");
    if (c.emptyData) d.Change(d.txtDataMap, "");
    d.Cmdsluiten_Click();
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(host.boxes[1].text, c.message);
    EXPECT_EQ(host.boxes[1].icon, MsgIcon::Information);
    EXPECT_FALSE(d.Closed);
    EXPECT_TRUE(d.Gewijzigd);
  }
  EXPECT_EQ(dir.read("VERuzudive.ini"), "[VERuzudive Instellingen]\r\nDATAPATH=/old/\r\n");
}

TEST_F(SettingsDialogTest, CloseYesWithAFailedWriteStaysOpen) {
  std::filesystem::create_directory(dir.file("VERuzudive.ini.~tmp"));  // the new file cannot be made
  open();
  dlg.Change(dlg.txtsmtp, "other");
  host.answers = {MsgAnswer::Yes};
  dlg.Cmdsluiten_Click();
  EXPECT_FALSE(dlg.Closed);
  EXPECT_TRUE(dlg.Gewijzigd);
}

TEST_F(SettingsDialogTest, SaveAndCloseRefuseAFolderThatCannotTakeFiles) {
  // /proc takes no new folders, for root too; a file is no folder.
  dir.write("plain", "x");
  struct Case {
    const char* what;
    const char* lang;
    std::string data;
    std::string backup;
    std::string message;
  };
  const std::string backup = homeDir.path() + "/backup/";
  const Case cases[] = {
      {"under /proc", "UK", "/proc/counts/", backup,
       "This folder cannot be used:\r\n\r\n- Folder for received files /proc/counts/: no folder can be made "
       "in "
       "/proc\r\n"},
      {"a file", "NL", dir.file("plain") + "/", backup,
       "Deze map kan niet gebruikt worden:\r\n\r\n- Map voor ontvangen bestanden " + dir.file("plain") +
           "/: not a folder\r\n"},
      {"backup under /proc", "DL", homeDir.path() + "/counts/", "/proc/bak/",
       "Dieser Ordner kann nicht verwendet werden:\r\n\r\n- Ordner für Sicherungskopien /proc/bak/: no "
       "folder "
       "can be made in /proc\r\n"},
  };
  for (const bool viaClose : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (viaClose ? ", Close" : ", Save"));
      app.settings.language = c.lang;
      host.boxes.clear();
      host.answers = {MsgAnswer::Yes};
      SettingsDialog d(app);
      d.Form_Load();
      d.Change(d.txtDataMap, c.data);
      d.Change(d.txtDataBackupMap, c.backup);
      if (viaClose)
        d.Cmdsluiten_Click();
      else
        d.CmdOpslaan_Click();
      EXPECT_FALSE(d.Closed);
      ASSERT_FALSE(host.boxes.empty());
      EXPECT_EQ(host.boxes.back().text, c.message);
    }
  }
  EXPECT_EQ(dir.read("VERuzudive.ini"), "[VERuzudive Instellingen]\r\nDATAPATH=/old/\r\n");
}

TEST_F(SettingsDialogTest, TheFileValuesAreShownNotTheRunningOnes) {
  // The flag menu's language and the window's own analysis switch last until the program ends.
  dir.write("VERuzudive.ini", "[VERuzudive Instellingen]\r\nDATAPATH=" + homeDir.path() +
                                  "/counts/\r\nBACKUPDATAPATH=" + homeDir.path() +
                                  "/backup/\r\nLANGUAGE=NL\r\nANALYSE=0\r\n");
  ASSERT_TRUE(readSettings(app));
  app.settings.language = "FR";
  app.settings.analyse = OnOff::On;
  open();
  EXPECT_EQ(dlg.CboTaal.text, "NL");
  EXPECT_FALSE(dlg.ChkAnalyse.checked);
  EXPECT_EQ(dlg.Caption, "System Configuration") << "the dialog speaks the flag's language";
  dlg.Change(dlg.txtsmtp, "other");
  dlg.CmdOpslaan_Click();
  const std::string written = dir.read("VERuzudive.ini");
  EXPECT_NE(written.find("\r\nLANGUAGE=NL\r\n"), std::string::npos);
  EXPECT_NE(written.find("\r\nANALYSE=0\r\n"), std::string::npos);
}

TEST_F(SettingsDialogTest, ThePrefixTakesADialStringAndSaysWhatItRefuses) {
  open();
  dlg.Change(dlg.txtPrifix, "");
  std::string typed;
  for (const char key : std::string("0W*#P T+a-1,!"))
    if (const uint16_t use = dlg.txtPrifix_KeyPress(static_cast<uint16_t>(key)))
      typed += static_cast<char>(use);
  EXPECT_EQ(typed, "0W*#P T+1!");
  ASSERT_EQ(host.boxes.size(), 3u);
  EXPECT_EQ(host.boxes[0].text, "Prifix dialnumber: only digits, * # W P T + ! and space");
  EXPECT_EQ(host.boxes[1].text, host.boxes[0].text);
  EXPECT_EQ(host.boxes[2].text,
            "Er mogen geen komma's in het telefoonnummer staan!\r\nGebruik een W i.p.v een komma!");
  // A pasted prefix is checked when saved.
  dlg.Change(dlg.txtPrifix, "0,1");
  dlg.CmdOpslaan_Click();
  EXPECT_EQ(dir.read("VERuzudive.ini"), "[VERuzudive Instellingen]\r\nDATAPATH=/old/\r\n");
  dlg.Change(dlg.txtPrifix, "0W*#P T+1!");
  dlg.CmdOpslaan_Click();
  EXPECT_NE(dir.read("VERuzudive.ini").find("\r\nDIALNUMBER-PREFIX=0W*#P T+1!\r\n"), std::string::npos);
}

TEST_F(SettingsDialogTest, FolderButtonsTakeThePickersChoice) {
  const std::string chosen = homeDir.path() + "/Counts";
  std::filesystem::create_directory(chosen);
  app.settings.dataFolder = homeDir.path() + "/start/";
  open();
  host.onShowModal = [&](ModalWindow& w) {
    auto& picker = dynamic_cast<FolderPicker&>(w);
    EXPECT_EQ(picker.NewPath, homeDir.path() + "/start/");
    picker.Dir1_Change(chosen);
    picker.CmdSluiten_Click();
  };
  dlg.CmdBestand_Click();
  EXPECT_EQ(dlg.txtDataMap.text, chosen);
  EXPECT_TRUE(dlg.Gewijzigd);

  // Back (or the close box) leaves the box as it was.
  dlg.Gewijzigd = false;
  host.onShowModal = [&](ModalWindow& w) {
    auto& picker = dynamic_cast<FolderPicker&>(w);
    picker.Dir1_Change(homeDir.path());
    picker.CmdTerug_Click();
  };
  dlg.CmdBestand1_Click();
  EXPECT_EQ(dlg.txtDataBackupMap.text, homeDir.path() + "/backup/");
  EXPECT_FALSE(dlg.Gewijzigd);
  EXPECT_EQ(host.modalsShown.size(), 2u);
}

}  // namespace
}  // namespace vz
