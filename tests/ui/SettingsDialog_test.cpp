/*
 * Drives SettingsDialog through a DialogFixture that supplies the App, a home folder, the program
 * folder with the settings file, the log lines and the fake host. The fixture fills app.settings
 * with known values and writes a settings file holding only DATAPATH. Any other content found
 * afterward therefore came from a save. Tests cover translated captions, filling the controls on
 * load, the changed flag, what a save writes and in which order, and the checks that refuse a
 * save. They also cover the close question and its answers, and the folder picker buttons.
 */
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
    // Tests that must not write compare the file with this exact text. A save keeps it as the .bak
    // copy.
    dir.write("VERuzudive.ini", "[VERuzudive Instellingen]\r\nDATAPATH=/old/\r\n");
  }

  // load fills the controls from app.settings; the dialog is returned for tests that want to use
  // it at once.
  SettingsDialog& open() {
    dlg.load();
    return dlg;
  }

  SettingsDialog dlg{app};
};

// One row of expected captions per language.
struct TextRow {
  const char* lang;
  const char* caption;
  const char* close;
  const char* save;
  const char* redials;
  const char* fetchPasses;
  const char* dialPrefix;
  const char* language;
  const char* analyse;
  const char* dataMap;
  const char* backupMap;
};

// Copied below for FR, IT and the empty language, which show the same texts as UK.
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
    d.showTexts();
    EXPECT_EQ(d.caption, r.caption);
    EXPECT_EQ(d.closeButton.caption, r.close);
    EXPECT_EQ(d.saveButton.caption, r.save);
    EXPECT_EQ(d.redialsLabel.caption, r.redials);
    EXPECT_EQ(d.fetchPassesLabel.caption, r.fetchPasses);
    EXPECT_EQ(d.dialPrefixLabel.caption, r.dialPrefix);
    EXPECT_EQ(d.languageLabel.caption, r.language);
    EXPECT_EQ(d.analyse.caption, r.analyse);
    EXPECT_EQ(d.dataFolderLabel.caption, r.dataMap);
    EXPECT_EQ(d.backupDataFolderLabel.caption, r.backupMap);
    // Texts outside the table keep their design text in every language.
    EXPECT_EQ(d.tabCaptions[0], "  Algemeen  ");
    EXPECT_EQ(d.tabCaptions[1], "  Email instellingen ");
    EXPECT_EQ(d.blacklistResetLabel.caption, "Modem Blacklist Reset string:");
    EXPECT_EQ(d.smtpServerLabel.caption, "SMTP server:");
  }
}

// Loading copies each setting into its control and selects the matching list entry. UK is index 0
// of the language list, and redials "3" is index 2, so that list begins at 1. Filling the controls
// does not count as a change.
TEST_F(SettingsDialogTest, FillsFromTheSettingsAndStartsUnchanged) {
  open();
  EXPECT_EQ(dlg.language.text, "UK");
  EXPECT_EQ(dlg.language.listIndex, 0);
  EXPECT_EQ(dlg.dataFolder.text, homeDir.path() + "/counts/");
  EXPECT_EQ(dlg.backupDataFolder.text, homeDir.path() + "/backup/");
  EXPECT_EQ(dlg.dialPrefix.text, "0W");
  EXPECT_EQ(dlg.redials.text, "3");
  EXPECT_EQ(dlg.redials.listIndex, 2);
  EXPECT_EQ(dlg.fetchPasses.text, "2");
  EXPECT_TRUE(dlg.analyse.checked);
  EXPECT_EQ(dlg.speakerVolume.text, "2");
  EXPECT_EQ(dlg.blacklistReset.text, "AT%TCB");
  EXPECT_EQ(dlg.smtpServer.text, "mail.example.org");
  EXPECT_EQ(dlg.smtpUser.text, "counter");
  EXPECT_EQ(dlg.smtpPassword.text, "secret");
  EXPECT_TRUE(dlg.smtpPassword.password);
  EXPECT_EQ(dlg.mailFrom.text, "counts@example.org");
  EXPECT_EQ(dlg.mailSubject.text, "Counts");
  EXPECT_FALSE(dlg.changed);
  EXPECT_FALSE(host.busyPointer);
  EXPECT_TRUE(host.boxes.empty());
}

// Empty settings give folders under the home folder (VRQ_DATA and its BAK subfolder), 1 for both
// counts, analysis off and UK. These defaults do not set changed, and a save writes them out.
TEST_F(SettingsDialogTest, EmptySettingsTakeTheDefaults) {
  app.settings = SystemSettings{};
  open();
  const std::string home = homeDir.path();
  EXPECT_EQ(dlg.language.text, "UK");
  EXPECT_EQ(dlg.dataFolder.text, home + "/VRQ_DATA/");
  EXPECT_EQ(dlg.backupDataFolder.text, home + "/VRQ_DATA/BAK/");
  EXPECT_EQ(dlg.redials.text, "1");
  EXPECT_EQ(dlg.fetchPasses.text, "1");
  EXPECT_FALSE(dlg.analyse.checked);
  EXPECT_FALSE(dlg.changed);

  dlg.save();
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
  EXPECT_EQ(dlg.redials.text, "0");
  EXPECT_EQ(dlg.redials.listIndex, -1);
  EXPECT_EQ(dlg.fetchPasses.listIndex, -1);
  EXPECT_EQ(dlg.mailSubject.text, "Counts") << "the controls after a bad value are filled too";
  EXPECT_FALSE(dlg.changed);
  // One box lists every value outside its list, each by label and value on its own CRLF-ended
  // line, and the save still writes the values unchanged.
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_NE(host.boxes[0].text.find("- Count of repeat number dialing: 0\r\n"), std::string::npos);
  EXPECT_NE(host.boxes[0].text.find("- Count of repeat file received after failed: 9\r\n"),
            std::string::npos);
  EXPECT_NE(host.boxes[0].text.find("- Modem Speaker Volume: 7\r\n"), std::string::npos);

  dlg.save();
  const std::string ini = dir.read("VERuzudive.ini");
  EXPECT_NE(ini.find("\r\nREDIAL=0\r\n"), std::string::npos);
  EXPECT_NE(ini.find("\r\nREPEATCOUNTS=9\r\n"), std::string::npos);
  EXPECT_NE(ini.find("\r\nSPEAKERVOL=7\r\n"), std::string::npos);
}

// Each case loads a fresh dialog and does one action. Speaker volume, the blacklist string and
// plain prefix text do not set changed. A key sent through filterDialPrefixKey does set it,
// whether the key is kept or refused. Typing the text the box already holds is no change.
TEST_F(SettingsDialogTest, ChangedFlagRules) {
  struct Case {
    const char* what;
    std::function<void(SettingsDialog&)> act;
    bool changed;
  };
  const Case cases[] = {
      {"language pick", [](auto& d) { d.pick(d.language, 1); }, true},
      {"redial pick", [](auto& d) { d.pick(d.redials, 0); }, true},
      {"repeat pick", [](auto& d) { d.pick(d.fetchPasses, 5); }, true},
      {"speaker pick", [](auto& d) { d.pick(d.speakerVolume, 0); }, false},
      {"analysis click", [](auto& d) { d.setAnalyse(false); }, true},
      {"data folder", [](auto& d) { d.edit(d.dataFolder, "/x"); }, true},
      {"backup folder", [](auto& d) { d.edit(d.backupDataFolder, "/y"); }, true},
      {"smtp server", [](auto& d) { d.edit(d.smtpServer, "s"); }, true},
      {"smtp user", [](auto& d) { d.edit(d.smtpUser, "u"); }, true},
      {"smtp password", [](auto& d) { d.edit(d.smtpPassword, "p"); }, true},
      {"sender", [](auto& d) { d.edit(d.mailFrom, "f"); }, true},
      {"subject", [](auto& d) { d.edit(d.mailSubject, "o"); }, true},
      {"blacklist", [](auto& d) { d.edit(d.blacklistReset, "ATX"); }, false},
      {"prefix text alone", [](auto& d) { d.edit(d.dialPrefix, "9"); }, false},
      {"prefix key swallowed", [](auto& d) { EXPECT_EQ(d.filterDialPrefixKey('a'), 0); }, true},
      {"prefix key passed", [](auto& d) { EXPECT_EQ(d.filterDialPrefixKey('W'), 'W'); }, true},
      {"same text again", [](auto& d) { d.edit(d.smtpServer, "mail.example.org"); }, false},
      {"stale days", [](auto& d) { d.edit(d.staleDays, "5"); }, true},
      {"alert address", [](auto& d) { d.edit(d.alertAddress, "ops@example.org"); }, true},
      {"lines at once", [](auto& d) { d.edit(d.linesAtOnce, "4"); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SettingsDialog d(app);
    d.load();
    ASSERT_FALSE(d.changed);
    c.act(d);
    EXPECT_EQ(d.changed, c.changed);
  }
}

// Save writes every key in a fixed order, including keys with no control here, such as KEEPDAYS 90
// from the fixture. It clears changed and leaves the dialog open. Language index 2 writes
// LANGUAGE=DL, and unchecking analysis writes ANALYSE=0.
TEST_F(SettingsDialogTest, SaveWritesTheControlsAndStaysOpen) {
  open();
  dlg.pick(dlg.language, 2);  // DL
  dlg.setAnalyse(false);
  dlg.save();
  EXPECT_FALSE(dlg.changed);
  EXPECT_FALSE(dlg.closed);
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

// The monitoring tab is the third tab, and its alert address label has text in all five languages.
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
    d.showTexts();
    EXPECT_EQ(d.tabCaptions[2], c.tab);
    EXPECT_EQ(d.staleDaysLabel.caption, c.staleDays);
    EXPECT_EQ(d.linesAtOnceLabel.caption, c.linesAtOnce);
    EXPECT_FALSE(d.alertAddressLabel.caption.empty());
  }
}

// The monitoring keys follow SMTPSUBJECT in the order STALEDAYS, ALERTADDRESS, LINES, STATUSDIR,
// PROMETHEUSDIR. An address list joined by a semicolon is written as typed.
TEST_F(SettingsDialogTest, MonitoringTabShowsAndWritesItsKeys) {
  app.settings.staleDays = 0;
  app.settings.alertAddress = "night@example.org";
  app.settings.linesAtOnce = 4;
  open();
  EXPECT_EQ(dlg.staleDays.text, "0");
  EXPECT_EQ(dlg.alertAddress.text, "night@example.org");
  EXPECT_EQ(dlg.linesAtOnce.text, "4");
  EXPECT_FALSE(dlg.changed);

  dlg.edit(dlg.staleDays, "7");
  dlg.edit(dlg.alertAddress, "ops@example.org; duty@example.org");
  dlg.edit(dlg.linesAtOnce, "8");
  dlg.edit(dlg.statusFolder, "/srv/www/counts");
  dlg.edit(dlg.metricsFolder, "/var/lib/prometheus/node-exporter");
  dlg.save();
  EXPECT_FALSE(dlg.changed);
  const std::string ini = dir.read("VERuzudive.ini");
  EXPECT_NE(ini.find("SMTPSUBJECT=Counts\r\nSTALEDAYS=7\r\nALERTADDRESS=ops@example.org; duty@example.org\r\n"
                     "LINES=8\r\nSTATUSDIR=/srv/www/counts\r\n"
                     "PROMETHEUSDIR=/var/lib/prometheus/node-exporter\r\n"),
            std::string::npos)
      << ini;
  // filterNumberKey passes digits and turns '-' into 0, which drops the key.
  EXPECT_EQ(dlg.filterNumberKey('5'), '5');
  EXPECT_EQ(dlg.filterNumberKey('-'), 0);
}

// writeSettings checks values before writing anything. Stale days must be a whole number from 0 to
// 365 and lines from 1 to 64, and spaces around the number are allowed. The address may hold no
// comma or line break. A refusal writes nothing, keeps changed set and shows one box. That box
// gives the heading once and lists each bad field with its value and range, so "2.5" and "0"
// appear together.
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
    // The file is rewritten to a bare section line per case, so an unwritten file can be
    // recognised exactly.
    dir.write("VERuzudive.ini", "[VERuzudive Instellingen]\r\n");
    host.boxes.clear();
    SettingsDialog d(app);
    d.load();
    d.edit(d.staleDays, c.staleDays);
    d.edit(d.linesAtOnce, c.lines);
    d.edit(d.alertAddress, c.address);
    const bool written = d.writeSettings();
    const std::string ini = dir.read("VERuzudive.ini");
    // An empty refusal marks a case that must be written.
    if (std::string(c.refusal).empty()) {
      EXPECT_TRUE(written);
      EXPECT_TRUE(host.boxes.empty());
      EXPECT_NE(ini.find("\r\nALERTADDRESS=" + std::string(c.address) + "\r\n"), std::string::npos) << ini;
    } else {
      EXPECT_FALSE(written);
      EXPECT_EQ(ini, "[VERuzudive Instellingen]\r\n") << "nothing written";
      ASSERT_EQ(host.boxes.size(), 1u);
      EXPECT_NE(host.boxes[0].text.find(c.refusal), std::string::npos) << host.boxes[0].text;
      EXPECT_TRUE(d.changed);
    }
  }
}

// A comma in the blacklist string and a line break in the subject are named together in one box,
// by label, and nothing is written. In the UK dialog the subject's label reads "Mail onderwerp:".
TEST_F(SettingsDialogTest, CommasAndLineBreaksAreRefusedNamingTheField) {
  const std::string before = dir.read("VERuzudive.ini");
  open();
  dlg.edit(dlg.blacklistReset, "AT&F,X0");
  dlg.edit(dlg.mailSubject, "Counts\nNorth");
  host.boxes.clear();
  dlg.save();
  EXPECT_TRUE(dlg.changed);
  EXPECT_EQ(dir.read("VERuzudive.ini"), before);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text,
            "Commas and line breaks are not allowed in:\r\n\r\n- Modem Blacklist Reset string:\r\n"
            "- Mail onderwerp:\r\n");

  // The close question's Yes takes the same check and keeps the dialog open.
  host.boxes.clear();
  dlg.close();
  EXPECT_FALSE(dlg.closed);
  EXPECT_EQ(dir.read("VERuzudive.ini"), before);

  // With both fields fixed, the same dialog saves.
  dlg.edit(dlg.blacklistReset, "AT&F X0");
  dlg.edit(dlg.mailSubject, "Counts North");
  dlg.save();
  EXPECT_NE(dir.read("VERuzudive.ini").find("BLACKLISTRESET=AT&F X0\r\nSMTPServer="), std::string::npos);
}

// Because a folder occupies the temporary file's name, the write fails. The old file stays,
// changed stays set, and one log line names FrmConnectInstellingen.WriteConnectINI.
TEST_F(SettingsDialogTest, FailedSaveKeepsTheChangedFlag) {
  const std::string before = dir.read("VERuzudive.ini");
  std::filesystem::create_directory(dir.file("VERuzudive.ini.~tmp"));  // the new file cannot be made
  open();
  dlg.edit(dlg.smtpServer, "other");
  dlg.save();
  EXPECT_TRUE(dlg.changed);
  EXPECT_EQ(dir.read("VERuzudive.ini"), before);
  ASSERT_EQ(logLines().size(), 1u);
  EXPECT_NE(logLines()[0].find("FrmConnectInstellingen.WriteConnectINI  "), std::string::npos);
}

// Whether the close question appears depends on the controls differing from the loaded values, not
// on the changed flag. Edits that are undone bring no question, while speaker volume and
// blacklist, which never set changed, still ask.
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
         d.edit(d.smtpServer, "other");
         d.edit(d.smtpServer, "mail.example.org");
       },
       false},
      {"analysis clicked twice",
       [](auto& d) {
         d.setAnalyse(false);
         d.setAnalyse(true);
       },
       false},
      {"prefix key typed and erased",
       [](auto& d) {
         d.filterDialPrefixKey('9');
         d.edit(d.dialPrefix, "0W9");
         d.edit(d.dialPrefix, "0W");
       },
       false},
      // Nothing typed is lost: a change the changed flag does not see is asked about too.
      {"speaker volume", [](auto& d) { d.pick(d.speakerVolume, 0); }, true},
      {"blacklist", [](auto& d) { d.edit(d.blacklistReset, "ATX"); }, true},
  };
  // Each case runs once through close and once through queryClose, the close box.
  for (const bool closeBox : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (closeBox ? ", close box" : ", Close"));
      host.boxes.clear();
      // The only queued answer is No, so a question, when shown, closes without writing.
      host.answers = {MsgAnswer::No};
      SettingsDialog d(app);
      d.load();
      c.edit(d);
      if (closeBox)
        d.queryClose();
      else
        d.close();
      EXPECT_TRUE(d.closed);
      EXPECT_EQ(host.boxes.size(), c.asks ? 1u : 0u);
    }
  }
  EXPECT_EQ(dir.read("VERuzudive.ini"), "[VERuzudive Instellingen]\r\nDATAPATH=/old/\r\n");
}

// The question uses Yes and No buttons in every language, and No closes without writing.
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
    d.load();
    d.edit(d.smtpServer, "changed");
    d.close();
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, c.question);
    EXPECT_EQ(host.boxes[0].buttons, MsgButtons::YesNo);
    EXPECT_TRUE(d.closed) << "No closes without writing";
  }
  EXPECT_EQ(dir.read("VERuzudive.ini"), "[VERuzudive Instellingen]\r\nDATAPATH=/old/\r\n");
}

// Yes with both folders filled writes the file and then closes.
TEST_F(SettingsDialogTest, CloseYesWritesWhenBothFoldersAreFilled) {
  app.settings.language = "NL";
  open();
  dlg.pick(dlg.language, 2);  // DL
  host.answers = {MsgAnswer::Yes};
  dlg.close();
  EXPECT_TRUE(dlg.closed);
  EXPECT_NE(dir.read("VERuzudive.ini").find("\r\nLANGUAGE=DL\r\n"), std::string::npos);
}

// Yes with an empty folder field shows a second, Information box listing the empty fields, data
// before backup. The dialog stays open with changed still set.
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
    d.load();
    d.edit(d.backupDataFolder, "");
    if (c.emptyData) d.edit(d.dataFolder, "");
    d.close();
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(host.boxes[1].text, c.message);
    EXPECT_EQ(host.boxes[1].icon, MsgIcon::Information);
    EXPECT_FALSE(d.closed);
    EXPECT_TRUE(d.changed);
  }
  EXPECT_EQ(dir.read("VERuzudive.ini"), "[VERuzudive Instellingen]\r\nDATAPATH=/old/\r\n");
}

// Yes followed by a failed write leaves the dialog open with changed set.
TEST_F(SettingsDialogTest, CloseYesWithAFailedWriteStaysOpen) {
  std::filesystem::create_directory(dir.file("VERuzudive.ini.~tmp"));  // the new file cannot be made
  open();
  dlg.edit(dlg.smtpServer, "other");
  host.answers = {MsgAnswer::Yes};
  dlg.close();
  EXPECT_FALSE(dlg.closed);
  EXPECT_TRUE(dlg.changed);
}

// Save and Close both check that each folder exists or can be made. A path under /proc and a plain
// file given as a folder are refused. The message is in the dialog's language, names the folder's
// role and path, and nothing is written.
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
      d.load();
      d.edit(d.dataFolder, c.data);
      d.edit(d.backupDataFolder, c.backup);
      if (viaClose)
        d.close();
      else
        d.save();
      EXPECT_FALSE(d.closed);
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
  // readSettings must succeed before the running language and analysis values are changed.
  ASSERT_TRUE(readSettings(app));
  app.settings.language = "FR";
  app.settings.analyse = OnOff::On;
  open();
  EXPECT_EQ(dlg.language.text, "NL");
  EXPECT_FALSE(dlg.analyse.checked);
  EXPECT_EQ(dlg.caption, "System Configuration") << "the dialog speaks the flag's language";
  dlg.edit(dlg.smtpServer, "other");
  dlg.save();
  const std::string written = dir.read("VERuzudive.ini");
  EXPECT_NE(written.find("\r\nLANGUAGE=NL\r\n"), std::string::npos);
  EXPECT_NE(written.find("\r\nANALYSE=0\r\n"), std::string::npos);
}

// Keys are filtered one at a time. Digits, * # W P T + ! and space pass, so the typed text here
// becomes 0W*#P T+1!. 'a' and '-' each show the same box, and ',' shows a separate box that points
// to W. A pasted prefix is checked only at save, where "0,1" is refused and the file left as it
// was.
TEST_F(SettingsDialogTest, ThePrefixTakesADialStringAndSaysWhatItRefuses) {
  open();
  dlg.edit(dlg.dialPrefix, "");
  std::string typed;
  for (const char key : std::string("0W*#P T+a-1,!"))
    if (const uint16_t use = dlg.filterDialPrefixKey(static_cast<uint16_t>(key)))
      typed += static_cast<char>(use);
  EXPECT_EQ(typed, "0W*#P T+1!");
  ASSERT_EQ(host.boxes.size(), 3u);
  EXPECT_EQ(host.boxes[0].text, "Prifix dialnumber: only digits, * # W P T + ! and space");
  EXPECT_EQ(host.boxes[1].text, host.boxes[0].text);
  EXPECT_EQ(host.boxes[2].text,
            "Er mogen geen komma's in het telefoonnummer staan!\r\nGebruik een W i.p.v een komma!");
  // A pasted prefix is checked when saved.
  dlg.edit(dlg.dialPrefix, "0,1");
  dlg.save();
  EXPECT_EQ(dir.read("VERuzudive.ini"), "[VERuzudive Instellingen]\r\nDATAPATH=/old/\r\n");
  dlg.edit(dlg.dialPrefix, "0W*#P T+1!");
  dlg.save();
  EXPECT_NE(dir.read("VERuzudive.ini").find("\r\nDIALNUMBER-PREFIX=0W*#P T+1!\r\n"), std::string::npos);
}

// Each folder button shows a modal FolderPicker opened at the box's current text. Choosing a
// folder puts it in the box and sets changed.
TEST_F(SettingsDialogTest, FolderButtonsTakeThePickersChoice) {
  const std::string chosen = homeDir.path() + "/Counts";
  std::filesystem::create_directory(chosen);
  app.settings.dataFolder = homeDir.path() + "/start/";
  open();
  host.onShowModal = [&](ModalWindow& w) {
    auto& picker = dynamic_cast<FolderPicker&>(w);
    EXPECT_EQ(picker.pickedFolder, homeDir.path() + "/start/");
    picker.enterFolder(chosen);
    picker.chooseFolder();
  };
  dlg.pickDataFolder();
  EXPECT_EQ(dlg.dataFolder.text, chosen);
  EXPECT_TRUE(dlg.changed);

  // Back (or the close box) leaves the box as it was.
  dlg.changed = false;
  host.onShowModal = [&](ModalWindow& w) {
    auto& picker = dynamic_cast<FolderPicker&>(w);
    picker.enterFolder(homeDir.path());
    picker.cancel();
  };
  dlg.pickBackupFolder();
  EXPECT_EQ(dlg.backupDataFolder.text, homeDir.path() + "/backup/");
  EXPECT_FALSE(dlg.changed);
  EXPECT_EQ(host.modalsShown.size(), 2u);
}

}  // namespace
}  // namespace vz
