/*
 * Tests reading and writing VERuzudive.ini in the fixture folder through readSettings,
 * writeSettings and WriteWindowPlace. A parameterized table runs each file in interactive and
 * automatic mode. For each run it checks the settings and whether reading stopped on a failure,
 * which means one log line and, in interactive mode, one box. Separate tests cover values kept
 * across reads, the header check, a missing file, gathered repeat-count notices and keeping the
 * password out of the log. The write tests check the exact bytes and key order, the .bak copy, the
 * file modes, the window-place line and an intact old file after a failed write.
 */
#include "config/SettingsFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "ConfigFixture.h"

namespace vz {
namespace {

// The header line the writer produces; every line uses CRLF ends like the written file.
const std::string kHeader = "[VERuzudive Instellingen]\r\n";
const std::string kPaths = "DATAPATH=/d\r\nBACKUPDATAPATH=/b\r\n";

class ReadConnectIni : public test::ConfigFixture {
 protected:
  // Writes the bytes as the settings file, then returns what readSettings returns for it.
  bool read(const std::string& bytes) {
    dir.write("VERuzudive.ini", bytes);
    return readSettings(app);
  }
};

// One file, the settings it must give, and whether reading stopped on a failure
// (one error-log line, shown in a box outside automatic mode).
struct ReadCase {
  // The instantiation's name generator turns this into the test name suffix, so it must be unique
  // and made of letters, digits and underscores.
  std::string name;
  std::string file;
  bool failure;
  // Runs the case's own expectations on the settings after each of the two reads.
  std::function<void(const SystemSettings&)> check;
};

class ReadConnectIniCases : public ReadConnectIni, public testing::WithParamInterface<ReadCase> {};

TEST_P(ReadConnectIniCases, ReadsTheFile) {
  for (const bool autoMode : {false, true}) {
    SCOPED_TRACE(autoMode ? "automatic" : "interactive");
    app.autoMode = autoMode;
    // The settings are reset each round. The analyse marker lets a case tell whether the file set
    // that value or left it alone.
    app.settings = SystemSettings{};
    app.settings.analyse = Choice<OnOff>::parse("previous");
    host.boxes.clear();
    // Removing the log file keeps the log count to this round only.
    std::filesystem::remove(dir.file("veruzudive.log"));
    // readSettings returns true even when reading stopped on a failure, which shows only in the
    // log and the boxes.
    EXPECT_TRUE(read(GetParam().file));
    GetParam().check(app.settings);
    const auto log = logLines();
    if (GetParam().failure) {
      ASSERT_EQ(log.size(), 1u);
      EXPECT_NE(log[0].find("  MainConnect.ReadConnectINI  VERuzudive.ini"), std::string::npos) << log[0];
      EXPECT_EQ(host.boxes.size(), autoMode ? 0u : 1u);
    } else {
      EXPECT_TRUE(log.empty());
      EXPECT_TRUE(host.boxes.empty());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadConnectIniCases,
    testing::Values(
        ReadCase{"KeysInAnyCaseWithSpaces", kHeader + "datapath = /data/counts\r\n backupDataPath=/b/ \r\n",
                 false,
                 [](const SystemSettings& s) {
                   // Keys match in any case, and spaces around keys and values are dropped. A
                   // folder gains a slash only when it lacks one. An absent REDIAL or SPEAKERVOL
                   // becomes "0", while an absent ANALYSE keeps the marker.
                   EXPECT_EQ(s.dataFolder, "/data/counts/");
                   EXPECT_EQ(s.backupDataFolder, "/b/");
                   EXPECT_EQ(s.redials, "0");
                   EXPECT_EQ(s.speakerVolume, "0");
                   EXPECT_EQ(s.analyse.text(), "previous");
                 }},
        ReadCase{"EveryKey",
                 "x veruzudive y\r\n" + kPaths +
                     "REDIAL=3\r\nDIALNUMBER-PREFIX=0W\r\nREPEATCOUNTS=255\r\nLANGUAGE=DL\r\nANALYSE=1\r\n"
                     "SPEAKERVOL=2\r\nBLACKLISTRESET=AT%D\r\nSMTPServer=mail.x\r\nSMTPID=me\r\nSMTPWW=pw\r\n"
                     "SMTPFROM=a@x\r\nSMTPSUBJECT=Counts {weekly}\r\nVRQFILE_DELETE=1\r\nCOM-SOORT=2\r\n",
                 false,
                 [](const SystemSettings& s) {
                   // A first line that merely contains the name in lower case passes the header
                   // check. COM-SOORT and VRQFILE_DELETE are read without failure. The subject
                   // loses its brace part and the space before it, leaving Counts.
                   EXPECT_EQ(s.redials, "3");
                   EXPECT_EQ(s.dialPrefix, "0W");
                   EXPECT_EQ(s.fetchPasses, 255);
                   EXPECT_EQ(s.language, "DL");
                   EXPECT_EQ(s.analyse.text(), "1");
                   EXPECT_EQ(s.speakerVolume, "2");
                   EXPECT_EQ(s.blacklistReset, "AT%D");
                   EXPECT_EQ(s.smtpServer, "mail.x");
                   EXPECT_EQ(s.smtpUser, "me");
                   EXPECT_EQ(s.smtpPassword, "pw");
                   EXPECT_EQ(s.mailFrom, "a@x");
                   EXPECT_EQ(s.mailSubject, "Counts");
                 }},
        ReadCase{"LastOccurrenceWinsAndSectionsAreSkipped",
                 kHeader + "[Algemeen]\r\nLANGUAGE=NL\r\nx[y]z\r\n" + kPaths + "LANGUAGE=FR\r\nANALYSE=\r\n",
                 false,
                 [](const SystemSettings& s) {
                   // Section lines and a line without = are passed over. The later LANGUAGE
                   // replaces the earlier one, and an empty ANALYSE reads as 0.
                   EXPECT_EQ(s.language, "FR");
                   EXPECT_EQ(s.analyse.text(), "0");
                 }},
        ReadCase{"TabsAreRemoved", kHeader + "DATAPATH=/da\tta\r\nBACKUPDATAPATH=/b\r\n", false,
                 [](const SystemSettings& s) { EXPECT_EQ(s.dataFolder, "/data/"); }},
        ReadCase{"RepeatCountsRoundHalfToEven", kHeader + kPaths + "REPEATCOUNTS=2.5\r\n", false,
                 [](const SystemSettings& s) { EXPECT_EQ(s.fetchPasses, 2); }},
        ReadCase{"NegativeRepeatCountsStay", kHeader + kPaths + "REPEATCOUNTS=-7\r\n", false,
                 [](const SystemSettings& s) { EXPECT_EQ(s.fetchPasses, -7); }},
        ReadCase{"QuotedEntryKeepsItsComma", kHeader + kPaths + "\"SMTPSUBJECT=a, b\"\r\n", false,
                 [](const SystemSettings& s) { EXPECT_EQ(s.mailSubject, "a, b"); }},
        ReadCase{
            "BytesOutsideWindows1252AndNul",
            kHeader + kPaths + "SMTPSUBJECT=\x81\xE9" + std::string(1, '\0') + "z\r\n", false,
            [](const SystemSettings& s) { EXPECT_EQ(s.mailSubject, std::string("\xC2\x81\xC3\xA9\0z", 6)); }},
        ReadCase{"MegabyteLine", kHeader + kPaths + "SMTPSUBJECT=" + std::string(1 << 20, 'x') + "\r\n",
                 false, [](const SystemSettings& s) { EXPECT_EQ(s.mailSubject.size(), 1u << 20); }},
        ReadCase{"CommaSplitsAValue", kHeader + kPaths + "SMTPFROM=a@x,b@y\r\nLANGUAGE=IT\r\n", true,
                 [](const SystemSettings& s) {
                   // Unlike a line wrapped whole in quotes, an unquoted comma ends the value and
                   // counts as a failure. mailFrom keeps a@x and reading stops, so the LANGUAGE
                   // line after it is never read.
                   EXPECT_EQ(s.mailFrom, "a@x");
                   EXPECT_EQ(s.language, "");
                 }},
        ReadCase{"StopsBeforeTheLaterSteps",
                 kHeader + "DATAPATH=/d\r\nBACKUPDATAPATH=/b\r\nREPEATCOUNTS=300\r\n[\r\n", true,
                 [](const SystemSettings& s) {
                   // The lone [ fails after REPEATCOUNTS=300 has already been changed to 1. The
                   // failure comes before the later steps that add the folder slash and turn an
                   // empty speaker volume into "0".
                   EXPECT_EQ(s.dataFolder, "/d");
                   EXPECT_EQ(s.fetchPasses, 1);
                   EXPECT_EQ(s.speakerVolume, "");
                 }},
        ReadCase{"EmptyLineAfterHeader", kHeader + "\r\n" + kPaths, true,
                 [](const SystemSettings& s) { EXPECT_EQ(s.dataFolder, ""); }},
        ReadCase{"BraceBeforeEquals", kHeader + kPaths + "{x}SMTPID=me\r\n", true,
                 [](const SystemSettings& s) { EXPECT_EQ(s.smtpUser, ""); }},
        ReadCase{"RepeatCountsNotANumber", kHeader + kPaths + "REPEATCOUNTS=abc\r\n", true,
                 [](const SystemSettings& s) { EXPECT_EQ(s.fetchPasses, 0); }},
        ReadCase{"RepeatCountsEmpty", kHeader + kPaths + "REPEATCOUNTS=\r\n", true,
                 [](const SystemSettings& s) { EXPECT_EQ(s.fetchPasses, 0); }},
        ReadCase{"RepeatCountsBeyondSixteenBits", kHeader + kPaths + "REPEATCOUNTS=-40000\r\n", true,
                 [](const SystemSettings& s) { EXPECT_EQ(s.fetchPasses, 0); }},
        ReadCase{"EmptyFileHasNoDataPath", "", false,
                 [](const SystemSettings& s) {
                   // An empty file is no failure and still gets the REDIAL default, while the data
                   // folder stays empty.
                   EXPECT_EQ(s.redials, "0");
                   EXPECT_EQ(s.dataFolder, "");
                 }},
        // An empty folder is no reading failure: the window or the unattended run names it.
        ReadCase{"EmptyBackupPath", kHeader + "DATAPATH=/d\r\nBACKUPDATAPATH=\r\nSPEAKERVOL=\r\n", false,
                 [](const SystemSettings& s) {
                   // An empty folder gains no slash, and an empty SPEAKERVOL becomes "0" just as
                   // an absent one does.
                   EXPECT_EQ(s.dataFolder, "/d/");
                   EXPECT_EQ(s.backupDataFolder, "");
                   EXPECT_EQ(s.speakerVolume, "0");
                 }},
        ReadCase{"EmptyDataPath", kHeader + "DATAPATH=\r\nBACKUPDATAPATH=/b\r\n", false,
                 [](const SystemSettings& s) {
                   // An empty data folder likewise stays empty without a failure, while the backup
                   // folder gains its slash.
                   EXPECT_EQ(s.dataFolder, "");
                   EXPECT_EQ(s.backupDataFolder, "/b/");
                 }}),
    [](const auto& p) { return p.param.name; });

// The second read keeps earlier values for keys it lacks, except redials, which goes back to "0".
// Its own DATAPATH still gains a slash.
TEST_F(ReadConnectIni, MissingKeysKeepTheEarlierReadExceptRedial) {
  ASSERT_TRUE(read(kHeader + kPaths + "REDIAL=5\r\nLANGUAGE=NL\r\nSMTPID=me\r\n"));
  ASSERT_TRUE(read(kHeader + "DATAPATH=/other\r\n"));
  EXPECT_EQ(app.settings.dataFolder, "/other/");
  EXPECT_EQ(app.settings.backupDataFolder, "/b/");
  EXPECT_EQ(app.settings.redials, "0");
  EXPECT_EQ(app.settings.language, "NL");
  EXPECT_EQ(app.settings.smtpUser, "me");
  // An empty file stops at the folder check only when no earlier read filled the folders.
  ASSERT_TRUE(read(""));
  EXPECT_TRUE(logLines().empty());
}

TEST_F(ReadConnectIni, WrongHeaderReturnsFalseWithABoxInEveryMode) {
  app.autoMode = true;
  // A first line without the expected name makes the read return false and show a box even in
  // automatic mode. No log line is written and nothing is taken from the file.
  EXPECT_FALSE(read("[Settings]\r\n" + kPaths));
  EXPECT_EQ(host.boxTexts(), std::vector<std::string>{"VERuzudive.ini not found or damaged!"});
  EXPECT_EQ(app.settings.dataFolder, "");
  // The box text follows the language setting: English by default, the Dutch text with NL, and no
  // icon.
  app.settings.language = "NL";
  EXPECT_FALSE(read("\r\n[VERuzudive]\r\n"));
  EXPECT_EQ(host.boxes.back().text, "Geen juist of beschadigd VERuzudive.ini!");
  EXPECT_EQ(host.boxes.back().icon, MsgIcon::None);
  EXPECT_TRUE(logLines().empty());
}

TEST_F(ReadConnectIni, MissingFileIsReportedAndReadingGoesOn) {
  // No file exists, so opening fails and the system error text appears in a box. readSettings
  // still returns true and sets defaults such as redials "0".
  EXPECT_TRUE(readSettings(app));
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_NE(host.boxes[0].text.find("No such file or directory"), std::string::npos) << host.boxes[0].text;
  EXPECT_EQ(app.settings.redials, "0");
}

TEST_F(ReadConnectIni, RepeatCountsAbove255GiveANoticeInEveryMode) {
  app.autoMode = true;
  app.settings.language = "UK";
  ASSERT_TRUE(read(kHeader + kPaths + "REPEATCOUNTS=300\r\nLANGUAGE=NL\r\nREPEATCOUNTS=256.0\r\n"));
  // Both out-of-range counts become 1, and 256.0 counts as above 255. The two notices are gathered
  // into one Error box shown even in automatic mode, with no log line.
  EXPECT_EQ(app.settings.fetchPasses, 1);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].icon, MsgIcon::Error);
  // Each notice follows the language at the moment its line was read, the heading the
  // language at the end.
  EXPECT_EQ(host.boxes[0].text,
            "De volgende fouten zijn opgetreden bij het lezen van de initialisatie file: \r\n\r\n"
            "- Count of repeat after failed set on com: 300. Higher then 255 not correct! > Changed to 1\r\n"
            "- Het aantal keren herhalen staat op 256.0. Maximaal 255 is toegestaan! > 1 van gemaakt\r\n");
  EXPECT_TRUE(logLines().empty());
}

TEST_F(ReadConnectIni, NoPasswordReachesTheLog) {
  ASSERT_TRUE(read(kHeader + kPaths + "SMTPWW=sec,ret-part\r\n"));
  const auto log = logLines();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].find("ret-part"), std::string::npos) << log[0];
  EXPECT_NE(log[0].find("line 4"), std::string::npos) << log[0];
}

class WriteConnectIni : public test::ConfigFixture {
 protected:
  // Gives one value for every written key. The empty statusFolder checks that an empty key is
  // written and read back empty. The multibyte UTF-8 subject checks the encoding round trip.
  SettingsValues values() const {
    SettingsValues v;
    v.dataFolder = "/data/";
    v.backupDataFolder = "/backup/";
    v.dialPrefix = "0W";
    v.fetchPasses = "3";
    v.language = "NL";
    v.redials = "2";
    v.analyse = true;
    v.speakerVolume = "1";
    v.blacklistReset = "AT%D";
    v.smtpServer = "mail.example";
    v.smtpUser = "user";
    v.smtpPassword = "s3cret";
    v.mailFrom = "from@example";
    v.mailSubject = "Counts \xE2\x82\xAC";
    v.staleDays = 4;
    v.alertAddress = "ops@example";
    v.linesAtOnce = 3;
    v.statusFolder = "";
    v.metricsFolder = "/var/lib/prometheus/node-exporter";
    v.keepDays = 400;
    v.retryRounds = 2;
    v.retryWaitMinutes = 10;
    return v;
  }
};

TEST_F(WriteConnectIni, WritesEveryKeyInOrderAfterTheBakCopyForTheOwnerAndGroupOnly) {
  dir.write("VERuzudive.ini", "old content");
  ASSERT_TRUE(writeSettings(app, values()));
  // Every key is written in this fixed order with CRLF ends. The subject's three UTF-8 bytes are
  // stored as one byte, and an empty WINDOW line comes last.
  EXPECT_EQ(
      dir.read("VERuzudive.ini"),
      "[VERuzudive Instellingen]\r\nDATAPATH=/data/\r\nBACKUPDATAPATH=/backup/\r\nDIALNUMBER-PREFIX=0W\r\n"
      "REPEATCOUNTS=3\r\nLANGUAGE=NL\r\nREDIAL=2\r\nANALYSE=1\r\nSPEAKERVOL=1\r\nBLACKLISTRESET=AT%D\r\n"
      "SMTPServer=mail.example\r\nSMTPID=user\r\nSMTPWW=s3cret\r\nSMTPFROM=from@example\r\n"
      "SMTPSUBJECT=Counts \x80\r\nSTALEDAYS=4\r\nALERTADDRESS=ops@example\r\nLINES=3\r\nSTATUSDIR=\r\n"
      "PROMETHEUSDIR=/var/lib/prometheus/node-exporter\r\nKEEPDAYS=400\r\nRETRYROUNDS=2\r\nRETRYWAIT=10\r\n"
      "WINDOW=\r\n");
  // The earlier file is kept as .bak, and both files get mode 0640. After events were processed at
  // least once, the busy pointer is off again.
  EXPECT_EQ(dir.read("VERuzudive.bak"), "old content");
  EXPECT_EQ(mode("VERuzudive.ini"), 0640u);
  EXPECT_EQ(mode("VERuzudive.bak"), 0640u);
  EXPECT_FALSE(host.busyPointer);
  EXPECT_GE(host.processEventsCalls, 1);
  EXPECT_TRUE(host.boxes.empty());

  // What was written reads back.
  ASSERT_TRUE(readSettings(app));
  EXPECT_EQ(app.settings.dataFolder, "/data/");
  EXPECT_EQ(app.settings.smtpServer, "mail.example");
  // Reading turns the single stored byte back into the same three UTF-8 bytes.
  EXPECT_EQ(app.settings.mailSubject, "Counts \xE2\x82\xAC");
  EXPECT_EQ(app.settings.analyse.text(), "1");
  EXPECT_EQ(app.settings.staleDays, 4);
  EXPECT_EQ(app.settings.alertAddress, "ops@example");
  EXPECT_EQ(app.settings.linesAtOnce, 3);
  EXPECT_EQ(app.settings.statusFolder, "") << "written empty: the status site is off";
  EXPECT_EQ(app.settings.metricsFolder, "/var/lib/prometheus/node-exporter");
  EXPECT_EQ(app.settings.keepDays, 400);
  EXPECT_EQ(app.settings.retryRounds, 2);
  EXPECT_EQ(app.settings.retryWaitMinutes, 10);
}

TEST_F(WriteConnectIni, TheWindowPlaceChangesItsOwnLineAndLeavesTheBackupAlone) {
  ASSERT_TRUE(writeSettings(app, values()));
  dir.write("VERuzudive.bak", "the settings before");
  const std::string written = dir.read("VERuzudive.ini");
  // Only the WINDOW line changes. Every other byte stays as writeSettings left it, and the .bak is
  // not touched.
  ASSERT_TRUE(WriteWindowPlace(app, "40 30 900 640"));
  EXPECT_EQ(
      dir.read("VERuzudive.ini"),
      written.substr(0, written.size() - std::string("WINDOW=\r\n").size()) + "WINDOW=40 30 900 640\r\n");
  ASSERT_TRUE(WriteWindowPlace(app, "0 0 1280 1000 max"));
  ASSERT_TRUE(readSettings(app));
  EXPECT_EQ(app.settings.windowPlace, "0 0 1280 1000 max");
  EXPECT_EQ(app.settings.linesAtOnce, 3) << "every other setting reads as before";
  EXPECT_EQ(dir.read("VERuzudive.bak"), "the settings before");

  // A file from before the key gets the line at its end.
  dir.write("VERuzudive.ini", kHeader + "LINES=2\r\n");
  ASSERT_TRUE(WriteWindowPlace(app, "1 2 3 4"));
  EXPECT_EQ(dir.read("VERuzudive.ini"), kHeader + "LINES=2\r\nWINDOW=1 2 3 4\r\n");
}

TEST_F(WriteConnectIni, LineBreaksInAValueCannotAddLines) {
  dir.write("VERuzudive.ini", kHeader);
  SettingsValues v = values();
  // The CRLF inside the subject must not become a line of its own on disk; otherwise reading back
  // would take /elsewhere as the data folder.
  v.mailSubject = "a\r\nDATAPATH=/elsewhere";
  ASSERT_TRUE(writeSettings(app, v));
  ASSERT_TRUE(readSettings(app));
  EXPECT_EQ(app.settings.dataFolder, "/data/");
}

TEST_F(WriteConnectIni, AMissingFileIsCreatedWithoutABackup) {
  // With no earlier file there is nothing to copy, so no .bak appears and nothing is logged.
  EXPECT_TRUE(writeSettings(app, values()));
  EXPECT_EQ(dir.read("VERuzudive.ini").rfind("[VERuzudive Instellingen]\r\nDATAPATH=", 0), 0u);
  EXPECT_FALSE(dir.exists("VERuzudive.bak"));
  EXPECT_FALSE(host.busyPointer);
  EXPECT_TRUE(logLines().empty());
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(WriteConnectIni, AFailedWriteLeavesTheOldFileWhole) {
  dir.write("VERuzudive.ini", kHeader + kPaths);
  // A folder where the temporary file would go makes the write fail for any user.
  std::filesystem::create_directory(dir.file("VERuzudive.ini.~tmp"));
  // The write returns false and the original bytes stay unchanged. The single log line names the
  // method and the file but never the password, and the busy pointer is reset.
  EXPECT_FALSE(writeSettings(app, values()));
  EXPECT_EQ(dir.read("VERuzudive.ini"), kHeader + kPaths);
  ASSERT_EQ(logLines().size(), 1u);
  EXPECT_NE(logLines()[0].find("FrmConnectInstellingen.WriteConnectINI  VERuzudive.ini: "), std::string::npos)
      << logLines()[0];
  EXPECT_EQ(logLines()[0].find("s3cret"), std::string::npos);
  EXPECT_FALSE(host.busyPointer);
}

}  // namespace
}  // namespace vz
