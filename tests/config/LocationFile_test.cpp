/*
 * Tests reading and writing of the location list DODuveda.ini through readLocationList and
 * writeLocationList on a temporary program folder. A complete file in the written form must read
 * and write back byte for byte without a backup. An older, empty or header-only file is upgraded
 * at once, with its old bytes kept in DODuveda.bak. A read that stops on a malformed line keeps
 * the locations read before it, sets locationListReadFailed, logs one line and leaves the file
 * alone; the next write first keeps it aside as a .damaged copy. Unusable locations are refused,
 * logged and kept in the file unchanged, and the list holds at most 512 locations.
 */
#include "config/LocationFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "ConfigFixture.h"

namespace vz {
namespace {

// The header line and blank line that every written file starts with; an empty list is written as
// exactly this.
const std::string kHeader = "[VERuzudive Phonelist]\r\n\r\n";

// The 26 key lines of one location as the writer puts them; its code is made from the
// name (no two locations share one).
std::string fullLocation(const std::string& name, const std::string& extra = "TIMEOFFSET=0") {
  // The code is C, then the first letter and the length of the name, e.g. North gives CN5 and A
  // gives CA1. extra is the last key text, so callers can add keys after TIMEOFFSET.
  return "\r\n[Locatie]\r\nnaam=" + name + "\r\nlocatiecode=C" + name.substr(0, 1) +
         std::to_string(name.size()) +
         "\r\ntelefoonnummer=0201234567\r\nIPnummer=\r\nPoortnummer=\r\nComport=1\r\n"
         "tijdsync=Yes\r\npaswoord=pw\r\nremotedelete=No\r\nautostart=No\r\nverbinding=0\r\nsubpath=s\r\n"
         "BackupFolder=\r\nFile_ext=DAT\r\nSelecteren=No\r\nSensorSets=1\r\nEmail1=\r\nEmail2=\r\n"
         "EmailState1=0\r\nEmailState2=0\r\nFTPactive=0\r\nFTPURL=\r\nFTPUSER=\r\nFTPPWD=\r\nFTPDELETE="
         "0\r\n" +
         extra + "\r\n";
}

class PhoneIni : public test::ConfigFixture {
 protected:
  // Writes the bytes as the list file, then reads it into the app and returns readLocationList's
  // result.
  bool read(const std::string& bytes) {
    dir.write("DODuveda.ini", bytes);
    return readLocationList(app);
  }
  // The copies kept aside after a partial read, found by their .damaged ending.
  std::vector<std::string> damagedFiles() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
      const std::string name = e.path().filename().string();
      if (name.ends_with(".damaged")) names.push_back(name);
    }
    return names;
  }
};

TEST_F(PhoneIni, WrittenFormIsExactAndReadsBack) {
  // The SFTP key file is written only when a location has one.
  const std::string file =
      kHeader + fullLocation("North", "TIMEOFFSET=-2\r\nFTPKEYFILE=/keys/id_north") + fullLocation("South");
  // North has two extra keys at its end and South has none. Both orders must still count as
  // complete.
  ASSERT_TRUE(read(file));
  ASSERT_EQ(app.locationCount, 2);
  EXPECT_EQ(app.location(1).name, "North");
  EXPECT_EQ(app.location(1).timeOffset, -2);
  EXPECT_EQ(app.location(1).uploadKeyFile, "/keys/id_north");
  EXPECT_EQ(app.location(2).uploadKeyFile, "");
  EXPECT_EQ(app.location(2).name, "South");
  EXPECT_EQ(app.location(2).password, "pw");
  EXPECT_FALSE(dir.exists("DODuveda.bak")) << "a complete file is not rewritten";
  writeLocationList(app);
  EXPECT_EQ(dir.read("DODuveda.ini"), file);
  EXPECT_FALSE(dir.exists("DODuveda.bak")) << "the same list again leaves the backup copy as it was";
  // Mode 0640: the owner reads and writes, the group only reads, others get nothing.
  EXPECT_EQ(mode("DODuveda.ini"), 0640u);
  EXPECT_TRUE(logLines().empty());
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(PhoneIni, HeaderOnlyOrEmptyFileIsRewrittenAtOnce) {
  // Both a header-only file and an empty file are rewritten in the written form, which adds the
  // blank line. The original bytes go to the backup.
  for (const std::string& file : {std::string("[VERuzudive Phonelist]\r\n"), std::string()}) {
    ASSERT_TRUE(read(file));
    EXPECT_EQ(app.locationCount, 0);
    EXPECT_EQ(dir.read("DODuveda.ini"), kHeader);
    EXPECT_EQ(dir.read("DODuveda.bak"), file);
  }
}

TEST_F(PhoneIni, OldFileGetsDefaultsAndIsUpgraded) {
  // Old Ja/Nee/ja spellings and none of the newer keys. Defaults fill what is missing: no reports,
  // no delete after upload, and all 65 channels on. The rewrite writes tijdsync, remotedelete and
  // Selecteren as Yes/No, keeps autostart=ja as typed, and adds TIMEOFFSET=0.
  const std::string old =
      "[VERuzudive Phonelist]\r\n[Locatie]\r\nnaam=Old\r\nComport=3\r\ntijdsync=Ja\r\n"
      "remotedelete=Nee\r\nautostart=ja\r\nSelecteren=Ja\r\n";
  ASSERT_TRUE(read(old));
  const LocationRecord& r = app.location(1);
  EXPECT_EQ(r.name, "Old");
  EXPECT_EQ(r.serialPort, 3);
  EXPECT_EQ(r.reportWhen1.text(), "0");
  EXPECT_EQ(r.deleteAfterUpload.text(), "0");
  EXPECT_EQ(r.channelMask, std::string(65, '1'));
  EXPECT_EQ(dir.read("DODuveda.bak"), old);
  const std::string now = dir.read("DODuveda.ini");
  EXPECT_NE(now.find("\r\nComport=3\r\ntijdsync=Yes\r\n"), std::string::npos) << now;
  EXPECT_NE(now.find("\r\nremotedelete=No\r\nautostart=ja\r\n"), std::string::npos);
  EXPECT_NE(now.find("\r\nSelecteren=Yes\r\n"), std::string::npos);
  EXPECT_NE(now.find("\r\nTIMEOFFSET=0\r\n"), std::string::npos);
  // The table follows the file.
  EXPECT_EQ(r.setClock.text(), "Yes");
  EXPECT_EQ(r.autoStart.text(), "ja");
}

TEST_F(PhoneIni, EitherMarkerAloneTriggersTheUpgrade) {
  struct Case {
    std::string keys;
    bool rewritten;
  };
  const Case cases[] = {{"IPnummer=\r\nEmail1=\r\n", false},
                        {"Poortnummer=1\r\nTIMEOFFSET=1\r\n", false},
                        {"Poortnummer=1\r\nFTPDELETE=0\r\n", false},
                        {"IPnummer=1\r\nEmailState1=1\r\n", true},
                        {"Email1=x\r\n", true}};
  for (const auto& c : cases) {
    // The backup is removed first, so whether one appears tells whether this key set caused a
    // rewrite.
    std::filesystem::remove(dir.file("DODuveda.bak"));
    ASSERT_TRUE(read(kHeader + "[Locatie]\r\nnaam=A\r\n" + c.keys));
    EXPECT_EQ(dir.exists("DODuveda.bak"), c.rewritten) << c.keys;
  }
}

TEST_F(PhoneIni, DeletedSlotIsLeftOutAndTheNextMovesUp) {
  // Clearing a name deletes its slot. The writer leaves it out, so C becomes location 2 on reading
  // back.
  ASSERT_TRUE(read(kHeader + fullLocation("A") + fullLocation("B") + fullLocation("C")));
  app.location(2).name.clear();
  writeLocationList(app);
  ASSERT_TRUE(readLocationList(app));
  ASSERT_EQ(app.locationCount, 2);
  EXPECT_EQ(app.location(2).name, "C");
}

TEST_F(PhoneIni, SectionLines) {
  // "x [locatie] y" still opens a location, and keys under [Other] do not change A. [LOCATIE]
  // opens the second location. None of this is logged.
  ASSERT_TRUE(read(kHeader +
                   "x [locatie] y\r\nnaam=A\r\n[Other]\r\nnaam=Site [A]\r\n[LOCATIE]\r\nnaam=B\r\n" +
                   "IPnummer=\r\nEmail1=\r\n"));
  ASSERT_EQ(app.locationCount, 2);
  EXPECT_EQ(app.location(1).name, "A");
  EXPECT_EQ(app.location(2).name, "B");
  EXPECT_TRUE(logLines().empty());
}

// Files whose reading stops on a failure: the locations before it stay, one quiet log
// line, no upgrade rewrite (these files also lack the newer keys).
struct FailCase {
  std::string name;
  std::string body;
  // Locations expected in the table after the read stops.
  int16_t count;
  // Further checks on the app, run after the common ones.
  std::function<void(App&)> check;
};

class PhoneIniFailures : public PhoneIni, public testing::WithParamInterface<FailCase> {};

TEST_P(PhoneIniFailures, StopReadingAndKeepWhatWasRead) {
  const std::string file = kHeader + GetParam().body;
  EXPECT_TRUE(read(file));
  EXPECT_EQ(app.locationCount, GetParam().count);
  GetParam().check(app);
  // The read still returns true; the failure shows only in the flag and the log.
  EXPECT_TRUE(app.locationListReadFailed);
  EXPECT_FALSE(dir.exists("DODuveda.bak"));
  EXPECT_EQ(dir.read("DODuveda.ini"), file);
  const auto log = logLines();
  ASSERT_EQ(log.size(), 1u);
  // The single log line names the reading routine, the file and the line where reading stopped.
  EXPECT_NE(log[0].find("  MainLogger.ReadPhoneINI  DODuveda.ini line "), std::string::npos) << log[0];
  EXPECT_TRUE(host.boxes.empty());
}

// The comma cuts "naam=Counts, North" into naam=Counts and " North", which has no '=', so reading
// stops before locatiecode. A Comport that is empty or not a number leaves the default port 1.
// 70000 does not fit 16 bits, so timeOffset stays 0. A key before any [Locatie] stops the read
// with no location loaded.
INSTANTIATE_TEST_SUITE_P(
    Files, PhoneIniFailures,
    testing::Values(FailCase{"CommaInValue", "[Locatie]\r\nnaam=Counts, North\r\nlocatiecode=X\r\n", 1,
                             [](App& a) {
                               EXPECT_EQ(a.location(1).name, "Counts");
                               EXPECT_EQ(a.location(1).locationCode, "");
                             }},
                    FailCase{"NoEquals", "[Locatie]\r\nnaam=A\r\n[Locatie]\r\nnaam=B\r\njunk\r\n", 2,
                             [](App& a) { EXPECT_EQ(a.location(2).name, "B"); }},
                    FailCase{"BraceBeforeEquals", "[Locatie]\r\n{c}naam=A\r\n", 1,
                             [](App& a) { EXPECT_EQ(a.location(1).name, ""); }},
                    FailCase{"ComportNotANumber", "[Locatie]\r\nnaam=A\r\nComport=COM3\r\n", 1,
                             [](App& a) { EXPECT_EQ(a.location(1).serialPort, 1); }},
                    FailCase{"ComportEmpty", "[Locatie]\r\nComport=\r\n", 1,
                             [](App& a) { EXPECT_EQ(a.location(1).serialPort, 1); }},
                    FailCase{"TimeOffsetBeyondSixteenBits", "[Locatie]\r\nTIMEOFFSET=70000\r\n", 1,
                             [](App& a) { EXPECT_EQ(a.location(1).timeOffset, 0); }},
                    FailCase{"KeyBeforeFirstLocation", "naam=A\r\n[Locatie]\r\nnaam=B\r\n", 0,
                             [](App& a) { EXPECT_EQ(a.location(1).name, ""); }},
                    FailCase{"UnknownKeyBeforeFirstLocation", "WHATEVER=1\r\n", 0, [](App&) {}}),
    [](const auto& p) { return p.param.name; });

TEST_F(PhoneIni, ALastLocationCutOffIsAFailureThatKeepsTheFileAside) {
  const std::string whole = kHeader + fullLocation("North") + fullLocation("South");
  // north is the file up to South's section line, so it ends with North's complete last key line.
  const std::string north = whole.substr(0, whole.rfind("\r\n[Locatie]"));
  struct Case {
    const char* name;
    std::string file;
    int16_t kept;  // locations loaded
  };
  const Case cases[] = {
      {"in a value", whole.substr(0, whole.rfind("naam=South") + 8), 1},
      {"at a line end", whole.substr(0, whole.rfind("subpath=s\r\n") + 11), 1},
      {"in a key", whole.substr(0, whole.rfind("FTPURL") + 3), 1},
      {"after the section line", north + "\r\n[Locatie]\r\n", 1},
      {"the only location", kHeader + fullLocation("North").substr(0, 60), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with no log and no kept copy, so the counts below belong to that case
    // alone.
    std::filesystem::remove(dir.file("veruzudive.log"));
    for (const auto& name : damagedFiles()) std::filesystem::remove(dir.file(name));
    EXPECT_TRUE(read(c.file));
    EXPECT_EQ(app.locationCount, c.kept);
    EXPECT_EQ(app.location(1).name, c.kept ? "North" : "");
    EXPECT_EQ(app.location(2).name, "") << "a cut-off location is not loaded";
    EXPECT_TRUE(app.locationListReadFailed);
    EXPECT_EQ(dir.read("DODuveda.ini"), c.file) << "no upgrade rewrite";
    EXPECT_FALSE(dir.exists("DODuveda.bak"));
    const auto log = logLines();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("  MainLogger.ReadPhoneINI  DODuveda.ini line "), std::string::npos) << log[0];
    // The message names the cut location by its place: with North kept, the cut one is location 2.
    EXPECT_NE(log[0].find(": the file ends in the middle of location " + std::to_string(c.kept + 1)),
              std::string::npos)
        << log[0];
    // The write after a failed read first keeps the bytes that were read as exactly one .damaged
    // copy.
    writeLocationList(app);
    const auto kept = damagedFiles();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(dir.read(kept[0]), c.file);
    // The write left a backup, which would fail the no-backup check of the next case.
    std::filesystem::remove(dir.file("DODuveda.bak"));
  }
}

TEST_F(PhoneIni, WholeOrHandMadeLastLocationsPass) {
  std::string unended = kHeader + fullLocation("North") + fullLocation("South");
  // Dropping only the final CRLF leaves every key whole, so this is no cut-off.
  unended.resize(unended.size() - 2);
  const std::string handMade = kHeader +
                               "[Locatie]\r\nnaam=North\r\ntelefoonnummer=0201\r\nIPnummer=\r\nEmail1=\r\n"
                               "[Locatie]\r\nnaam=Quay\r\nIPnummer=10.0.0.9\r\nPoortnummer=5000\r\n";
  // A location without the key file a location before it has is not cut short.
  const std::string keyFileFirst =
      kHeader + fullLocation("North", "TIMEOFFSET=0\r\nFTPKEYFILE=/keys/id") + fullLocation("South");
  for (const std::string& file : {unended, handMade, keyFileFirst}) {
    ASSERT_TRUE(read(file));
    EXPECT_EQ(app.locationCount, 2);
    EXPECT_FALSE(app.locationListReadFailed);
    EXPECT_TRUE(logLines().empty());
  }
}

// A name with bytes that are no characters, or longer than any window shows, is not
// loaded; its lines come back byte for byte.
TEST_F(PhoneIni, OddBytesSurviveARoundTrip) {
  // The first name holds bytes that are no characters and a NUL, and the second name is 1<<20
  // bytes long. Both locations are refused, so only North is loaded.
  const std::string name = std::string("A\x81\xE9\x80", 4) + std::string(1, '\0') + "z";
  const std::string file =
      kHeader + fullLocation(name) + fullLocation(std::string(1 << 20, 'n')) + fullLocation("North");
  ASSERT_TRUE(read(file));
  ASSERT_EQ(app.locationCount, 1);
  EXPECT_EQ(app.location(1).name, "North");
  ASSERT_EQ(app.refusedLocations.size(), 2u);
  EXPECT_EQ(app.refusedLocations[0].name, "A?\xC3\xA9\xE2\x82\xAC?z");
  writeLocationList(app);
  // The rewrite puts the refused locations' bytes back unchanged, so the whole file is identical.
  EXPECT_EQ(dir.read("DODuveda.ini"), file);
}

// A location the program cannot use is not loaded, named in the error log, and kept in the
// file as it stands, also by the rewrite that adds the newer keys.
TEST_F(PhoneIni, ALocationThatCannotBeUsedIsNamedAndKeptAsItIs) {
  struct Case {
    const char* what;
    std::string body;
    std::string reason;
  };
  const Case cases[] = {
      {"no name", "naam=\r\nlocatiecode=E1\r\ntelefoonnummer=0201\r\n", "the location has no name"},
      {"a NUL and a byte that is no character", std::string("naam=A\x81") + std::string(1, '\0') + "B\r\n",
       "the name holds a control character"},
      {"a code that leaves the folder", "naam=Up\r\nlocatiecode=../x\r\n", "the location code \"../x\""},
      {"a sub-folder that leaves the data folder", "naam=Out\r\nlocatiecode=O1\r\nsubpath=a\\..\\..\\x\r\n",
       "leads out of the data folder"},
      {"a code taken before", "naam=Twin\r\nlocatiecode=N1\r\n",
       "the location code \"N1\" is already taken by an earlier location"},
      {"a name too long to show", "naam=" + std::string(1 << 20, 'x') + "\r\nlocatiecode=L1\r\n",
       "naam is longer than 255 characters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(dir.file("veruzudive.log"));
    const std::string block = "[Locatie]\r\n" + c.body;
    // An older list: without the newer keys it is rewritten at once.
    const std::string file = kHeader + "[Locatie]\r\nnaam=North\r\nlocatiecode=N1\r\n\r\n" + block +
                             "\r\n[Locatie]\r\nnaam=South\r\nlocatiecode=S1\r\n";
    ASSERT_TRUE(read(file));
    ASSERT_EQ(app.locationCount, 2);
    EXPECT_EQ(app.location(1).name, "North");
    EXPECT_EQ(app.location(2).name, "South");
    EXPECT_FALSE(app.locationListReadFailed);
    ASSERT_EQ(app.refusedLocations.size(), 1u);
    EXPECT_NE(app.refusedLocations[0].reason.find(c.reason), std::string::npos)
        << app.refusedLocations[0].reason;
    const auto log = logLines();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("MainLogger.ReadPhoneINI  DODuveda.ini line 7: location \""), std::string::npos)
        << log[0];
    EXPECT_NE(log[0].find(c.reason), std::string::npos) << log[0];
    // The 400-byte limit holds even when the refused value is 1<<20 bytes long.
    EXPECT_LT(log[0].size(), 400u) << "a long value is not copied into the log";

    const std::string rewritten = dir.read("DODuveda.ini");
    // The file without the newer keys is rewritten, and its original bytes go to the backup.
    EXPECT_EQ(dir.read("DODuveda.bak"), file);
    const size_t north = rewritten.find("naam=North");
    const size_t kept = rewritten.find("\r\n\r\n" + block + "\r\n[Locatie]\r\nnaam=South");
    EXPECT_NE(kept, std::string::npos) << "kept where it stood";
    EXPECT_LT(north, kept);
    // Reading the rewritten file refuses the same location again, and leaves the file as it is.
    ASSERT_TRUE(readLocationList(app));
    EXPECT_EQ(app.locationCount, 2);
    EXPECT_EQ(app.refusedLocations.size(), 1u);
    EXPECT_EQ(dir.read("DODuveda.ini"), rewritten) << "a whole file is not rewritten again";
  }

  // Kept last, its few keys are no location cut off.
  ASSERT_TRUE(read(
      kHeader + "[Locatie]\r\nnaam=North\r\nlocatiecode=N1\r\n\r\n[Locatie]\r\nnaam=\r\nlocatiecode=E1\r\n"));
  ASSERT_TRUE(readLocationList(app));
  EXPECT_FALSE(app.locationListReadFailed) << app.locationListFailure;
  EXPECT_EQ(app.locationCount, 1);
  EXPECT_EQ(app.refusedLocations.size(), 1u);
}

// A complete file in the written form comes back byte for byte, whatever its flags
// hold: the program's own spellings, and values it would never write itself.
TEST_F(PhoneIni, ReadThenWrittenGivesTheSameBytes) {
  int code = 0;  // no two locations share a code
  auto flags = [&code](const std::string& sync, const std::string& del, const std::string& type,
                       const std::string& mail, const std::string& ftp) {
    return "\r\n[Locatie]\r\nnaam=N\r\nlocatiecode=C" + std::to_string(++code) +
           "\r\ntelefoonnummer=020\r\nIPnummer=10.0.0.9\r\n"
           "Poortnummer=5000\r\nComport=16\r\ntijdsync=" +
           sync + "\r\npaswoord=pw\r\nremotedelete=" + del + "\r\nautostart=" + sync +
           "\r\nverbinding=" + type +
           "\r\nsubpath=s\r\nBackupFolder=/b\r\nFile_ext=DAT\r\nSelecteren=" + del +
           "\r\nSensorSets=32\r\nEmail1=a@b.nl\r\nEmail2=\r\nEmailState1=" + mail +
           "\r\nEmailState2=" + mail + "\r\nFTPactive=" + ftp +
           "\r\nFTPURL=ftp.b.nl/in\r\nFTPUSER=u\r\nFTPPWD=p\r\nFTPDELETE=" + ftp + "\r\nTIMEOFFSET=-12\r\n";
  };
  // The last file holds values the writer would never choose, such as lower- and upper-case
  // yes/no, empty flags, 7 and x. Each must come back exactly as it was read.
  const std::string files[] = {
      kHeader,
      kHeader + flags("Yes", "No", "0", "0", "0") + flags("No", "Yes", "1", "1", "1"),
      kHeader + flags("Yes", "Yes", "2", "1", "0") + flags("No", "No", "3", "0", "1") +
          flags("No", "No", "4", "0", "0"),
      kHeader + flags("yes", "YES", "7", "2", "") + flags("", "maybe", "", "", "x") +
          flags("NO", "ja", "5", "-", "01"),
  };
  for (const std::string& file : files) {
    ASSERT_TRUE(read(file));
    EXPECT_FALSE(app.locationListReadFailed) << file;
    // With the file gone, the bytes compared come from writeLocationList alone.
    std::filesystem::remove(dir.file("DODuveda.ini"));
    ASSERT_TRUE(writeLocationList(app));
    EXPECT_EQ(dir.read("DODuveda.ini"), file);
  }
}

TEST_F(PhoneIni, WritingLeavesTheTableAsItWas) {
  std::string file = kHeader + fullLocation("North");
  // Ja and Nee are read, the written file has Yes and No, and the table in the app keeps what it
  // held before the write.
  file.replace(file.find("tijdsync=Yes"), 12, "tijdsync=Ja");
  file.replace(file.find("remotedelete=No"), 15, "remotedelete=Nee");
  ASSERT_TRUE(read(file));
  ASSERT_FALSE(dir.exists("DODuveda.bak")) << "a complete file is not rewritten on reading";
  const auto before = app.locations;
  ASSERT_TRUE(writeLocationList(app));
  EXPECT_TRUE(app.locations == before);
  const std::string now = dir.read("DODuveda.ini");
  EXPECT_NE(now.find("\r\ntijdsync=Yes\r\n"), std::string::npos) << now;
  EXPECT_NE(now.find("\r\nremotedelete=No\r\n"), std::string::npos) << now;
}

TEST_F(PhoneIni, WrongHeaderReturnsFalseAndNothingIsWritten) {
  // A header other than the expected one makes the read fail. No location is loaded, and there is
  // no log, box, rewrite or backup.
  const std::string file = "[Phonelist]\r\n[Locatie]\r\nnaam=A\r\n";
  EXPECT_FALSE(read(file));
  EXPECT_EQ(app.locationCount, 0);
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_TRUE(logLines().empty());
  EXPECT_EQ(dir.read("DODuveda.ini"), file);
  EXPECT_FALSE(dir.exists("DODuveda.bak"));
}

TEST_F(PhoneIni, MissingFileIsLoggedAndTheFirstWriteCreatesIt) {
  // A missing file still returns true, with an empty list and one log line. The first write
  // creates a header-only file and no backup.
  EXPECT_TRUE(readLocationList(app));
  EXPECT_EQ(app.locationCount, 0);
  EXPECT_TRUE(app.locationListMissing);
  EXPECT_TRUE(writeLocationList(app));
  EXPECT_EQ(dir.read("DODuveda.ini"), "[VERuzudive Phonelist]\r\n\r\n");
  EXPECT_FALSE(dir.exists("DODuveda.bak"));
  const auto log = logLines();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("MainLogger.ReadPhoneINI  DODuveda.ini: No such file"), std::string::npos) << log[0];
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(PhoneIni, MoreThan512LocationsKeepTheFirst512AndTheFileIsKeptAside) {
  std::string file = kHeader;
  // 514 sections: L512 is the last one kept, and location(513) throws out_of_range.
  for (int i = 1; i <= 514; ++i)
    file += "[Locatie]\r\nnaam=L" + std::to_string(i) + "\r\nIPnummer=\r\nEmail1=\r\n";
  ASSERT_TRUE(read(file));
  EXPECT_EQ(app.locationCount, 512);
  EXPECT_EQ(app.location(512).name, "L512");
  EXPECT_THROW(app.location(513), std::out_of_range);
  ASSERT_EQ(logLines().size(), 1u);
  EXPECT_NE(logLines()[0].find("more than 512 locations"), std::string::npos);

  // The dialog's write keeps the whole file under a name of its own first, once.
  app.location(1).name = "Changed";
  // The first write after the partial read keeps the whole original as a .damaged copy with mode
  // 0640, puts it in the backup as well, and logs a second line.
  writeLocationList(app);
  auto kept = damagedFiles();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0], "DODuveda.20261211-103000.damaged");
  EXPECT_EQ(dir.read(kept[0]), file);
  EXPECT_EQ(mode(kept[0]), 0640u);
  EXPECT_EQ(dir.read("DODuveda.bak"), file);
  const auto log = logLines();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[1].find("MainLogger.WriteINI  DODuveda.ini was read only in part; kept as " + kept[0]),
            std::string::npos)
      << log[1];

  app.location(2).name = "Again";
  // A second write makes no further copy: one copy is kept per partial read.
  writeLocationList(app);
  EXPECT_EQ(damagedFiles().size(), 1u);
  EXPECT_EQ(dir.read(kept[0]), file);

  // The shortened list reads back whole, and a later failed read keeps its file apart.
  ASSERT_TRUE(readLocationList(app));
  EXPECT_EQ(app.locationCount, 512);
  EXPECT_EQ(app.location(2).name, "Again");
  EXPECT_FALSE(app.locationListReadFailed);
  // Reading the 514-section file again is a new partial read, so the next write keeps a second
  // copy.
  ASSERT_TRUE(read(file));
  writeLocationList(app);
  kept = damagedFiles();
  EXPECT_EQ(kept.size(), 2u);
  for (const auto& name : kept) EXPECT_EQ(dir.read(name), file);
}

TEST_F(PhoneIni, A513thSectionWithoutKeysIsNoFailure) {
  std::string file = kHeader;
  for (int i = 1; i <= 512; ++i)
    file += "[Locatie]\r\nnaam=L" + std::to_string(i) + "\r\nIPnummer=\r\nEmail1=\r\n";
  // A 513th section line with no keys after it is no location, so nothing is cut and nothing
  // fails.
  ASSERT_TRUE(read(file + "[Locatie]\r\n\r\n"));
  EXPECT_EQ(app.locationCount, 512);
  EXPECT_FALSE(app.locationListReadFailed);
}

TEST_F(PhoneIni, NoPasswordReachesTheLog) {
  // The comma in the password stops the read as in CommaInValue, yet the logged line must not
  // quote the value.
  ASSERT_TRUE(read(kHeader + "[Locatie]\r\nnaam=A\r\npaswoord=ab,cd-secret\r\nFTPPWD=x{y=z\r\n"));
  const auto log = logLines();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].find("secret"), std::string::npos) << log[0];
}

TEST_F(PhoneIni, LineBreaksInAValueCannotAddLines) {
  ASSERT_TRUE(read(kHeader + fullLocation("A")));
  // CR and LF in a value are written as spaces, so the name cannot start a key line of its own.
  // Reading back gives two spaces in the name and keeps the code CA1.
  app.location(1).name = "A\r\nlocatiecode=Injected";
  writeLocationList(app);
  ASSERT_TRUE(readLocationList(app));
  EXPECT_EQ(app.locationCount, 1);
  EXPECT_EQ(app.location(1).name, "A  locatiecode=Injected");
  EXPECT_EQ(app.location(1).locationCode, "CA1");
}

}  // namespace
}  // namespace vz
