// Whole sessions against the logger simulator over TCP, on the host's virtual clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "base/App.h"
#include "data/CopyReceivedFiles.h"
#include "logs/ConnectionLog.h"
#include "logs/SessionLog.h"
#include "session/SessionDriver.h"
#include "session/link/AsioLoggerLink.h"
#include "support/AppFixture.h"
#include "support/FakeHost.h"
#include "support/RunCells.h"
#include "support/SimulatorProcess.h"
#include "support/TempDir.h"

namespace vz::test {
namespace {

using nlohmann::json;

// Each test drives a whole session through App against a simulator process over loopback TCP, with
// the program folder and the logger folder in fresh temporary directories. Members are built in
// declaration order, so host comes before link, and both come before app, which is given both.
class SessionTcp : public ::testing::Test {
 public:
  TempDir prog;
  TempDir logger;
  FakeHost host;
  AsioLoggerLink link{host};
  App app{host, link};
  // Empty until start() launches the simulator. start() replaces it, and the tests that loop over
  // cases reset or stop it between cases.
  std::unique_ptr<SimulatorProcess> sim;

  // Location 1 is a LAN location named Brug with code 012. Its files land in data/brug below the
  // program folder, and copies go to backup.
  SessionTcp() {
    prepareApp(app, prog,
               {.dataFolder = "data", .backupFolder = "backup", .createDataFolder = true, .repeats = 1});
    prepareLanLocation(app, 1, {.name = "Brug", .code = "012", .subfolder = "brug", .fileExt = "*"});
    app.locationCount = 1;
    app.run.listLocations(1);
  }
  LocationRecord& loc() { return app.location(1); }

  // The simulator is rooted at the logger folder, so this puts a file into the VRQ_DATA folder
  // that the logger lists and serves.
  void put(const std::string& name, const std::string& bytes) { logger.write("VRQ_DATA/" + name, bytes); }

  // Port 0 lets the system pick a free port; the port the simulator got is read back and given to
  // location 1. A failed ASSERT here returns from start() only, not from the test.
  void start(const json& faults = json::array(), int packetSize = 64) {
    json cfg = {{"name", "brug"},
                {"root", logger.path()},
                {"tcp", "127.0.0.1:0"},
                {"faults", faults},
                {"packet_size", packetSize}};
    sim = std::make_unique<SimulatorProcess>(json{{"loggers", {cfg}}});
    ASSERT_TRUE(sim->running()) << sim->error();
    loc().networkPort = std::to_string(sim->tcpPort("brug"));
  }

  // One location served the way a run serves it, without mail and upload.
  void serve() {
    app.run.busy = true;
    app.reportStartEntry = 1;
    clearSessionLog(app);
    app.locationError = false;
    app.reportText.clear();
    app.run.location = 1;
    app.run.tally(1).calls = 0;
    app.run.tally(1).mark = LocationMark::Open;
    app.currentCode.clear();
    StartConnect(app, 1);
    if (app.run.tally(1).mark != LocationMark::Failed) {
      copyReceivedFiles(app);
      app.run.tally(1).mark = LocationMark::Served;
    }
    beginReportWithConnectionLog(app);
    appendSessionLogToReport(app);
    appendConnectionLogToEventFile(app);
  }

  std::string dataFile(const std::string& name) const { return readBytes(prog.file("data/brug/" + name)); }
  bool dataExists(const std::string& name) const {
    return std::filesystem::exists(prog.file("data/brug/" + name));
  }
  // Rows are 1-based, as the cell helpers expect. A missing name records a failure and returns row
  // 1, so the caller still reads a cell instead of indexing out of range.
  int rowOf(const std::string& listed) {
    const std::vector<FileRow>& files = app.run.current.files;
    for (size_t r = 1; r <= files.size(); ++r)
      if (files[r - 1].listed == listed) return static_cast<int>(r);
    ADD_FAILURE() << "no row " << listed;
    return 1;
  }
  std::string fileCell(const std::string& listed, int column) {
    return vz::test::fileCell(app.run, rowOf(listed), column);
  }
  std::string locCell(int column) { return tallyCell(app.run, 1, column); }
  std::vector<std::string> logLines() { return logTexts(app.run); }
  // Counts exact whole-line matches, so a test can require that a line appears once and not merely
  // somewhere.
  int logged(const std::string& text) {
    int n = 0;
    for (const auto& l : logLines()) n += l == text;
    return n;
  }
  // Filters the commands the simulator recorded for the logger by number. The lost-line test names
  // the phases these numbers stand for: 1 the clock, 10 the list, 6 a packet, 11 opening a file
  // and 12 a delete.
  std::vector<json> commands(int cmd) {
    std::vector<json> out;
    for (const auto& c : sim->commands("brug"))
      if (c["cmd"] == cmd) out.push_back(c);
    return out;
  }
};

// The expectations below take the stored name from the header: station "12" and date 10-12-26 give
// DF101226.012, just as 7 and 09-12-26 give DF091226.007 for the next constant.
const std::string kD1210 =
    "\"12\",\"TREND\",\"MONITOR\",\"x\",\"10-12-26\"\r\nh1\r\nh2\r\nh3\r\n00:15,5,7\r\n00:30,1,2\r\n\x1a\x1a";
// Every one of its six LF ends, the empty last line included, becomes CR LF, and then the closing
// CR LF follows; that gives the three CR LF at the end of df0912.
const std::string kD1209 = "7,TREND,MONITOR,x,09-12-26\nh1\nh2\nh3\n00:15,0,4\n\n";
// Its closing CR LF is dropped and the one that closes every file is added, so DATA.ORG is stored
// exactly as sent.
const std::string kOrg = "5,TREND,MONITOR,x,08-12-26\r\nrow\r\n";

// Only the two station data files are renamed and backed up. DATA.ORG and NOTES.TXT keep their
// names and stay out of the backup, and the empty file is not stored at all.
TEST_F(SessionTcp, CleanSessionStoresNamesBacksUpAnalysesAndReports) {
  put("D1210.PTM", kD1210);
  put("D1209.PTM", kD1209);
  put("DATA.ORG", kOrg);
  put("NOTES.TXT", "alpha\nbeta\n");
  put("EMPTY.PTM", "");
  start();
  serve();

  // Stored byte for byte: data files lose a closing CR LF only (D1210 ends in two end-of-file
  // marks, kept); a text without any CR LF gets CR LF line ends; one CR LF closes every file.
  const std::string df1210 = kD1210 + "\r\n";
  const std::string df0912 = "7,TREND,MONITOR,x,09-12-26\r\nh1\r\nh2\r\nh3\r\n00:15,0,4\r\n\r\n\r\n";
  EXPECT_EQ(dataFile("DF101226.012"), df1210);
  EXPECT_EQ(dataFile("DF091226.007"), df0912);
  EXPECT_EQ(dataFile("DATA.ORG"), "5,TREND,MONITOR,x,08-12-26\r\nrow\r\n");
  EXPECT_EQ(dataFile("NOTES.TXT"), "alpha\r\nbeta\r\n\r\n");
  EXPECT_FALSE(dataExists("EMPTY.PTM"));
  EXPECT_EQ(readBytes(prog.file("backup/DF101226.012")), df1210);
  EXPECT_EQ(readBytes(prog.file("backup/DF091226.007")), df0912);
  EXPECT_FALSE(std::filesystem::exists(prog.file("backup/DATA.ORG")));
  EXPECT_FALSE(std::filesystem::exists(prog.file("backup/NOTES.TXT")));

  EXPECT_EQ(fileCell("D1210.PTM", 2), "DF101226.012");
  EXPECT_EQ(fileCell("D1210.PTM", 3), "V");
  // Column 6 holds the size as received, before the closing CR LF is added.
  EXPECT_EQ(fileCell("D1210.PTM", 6), std::to_string(kD1210.size()));
  EXPECT_EQ(fileCell("EMPTY.PTM", 2), "-");
  EXPECT_EQ(fileCell("EMPTY.PTM", 3), "V");
  // Location cells 4 to 6 match the report totals: five listed, four stored, none failed. The
  // empty file is marked V with no stored name and counts in neither of the last two.
  EXPECT_EQ(locCell(4), "5");
  EXPECT_EQ(locCell(5), "4");
  EXPECT_EQ(locCell(6), "0");
  EXPECT_EQ(locCell(8), "V");
  EXPECT_FALSE(app.locationError);

  // The entries are compared whole and in order, so the empty-file entry is expected ahead of the
  // session start.
  const std::vector<std::string> entries = {"2  Brug  EMPTY.PTM file empty!", "0   Start session: Brug",
                                            "3  DF091226.007    TS: 1  TR: 1  CI: 0  CO: 4",
                                            // the end-of-file marks are a row of their own
                                            "1  DF101226.012    TS: 1  TR: 3  CI: 6  CO: 9",
                                            "0   Close session: Brug", "0   "};
  EXPECT_EQ(app.sessionLogEntries, entries);

  // rfind at position 0 matches only at the start, so this checks that the report opens with the
  // connection log section.
  EXPECT_EQ(app.reportText.rfind("----------------CONNECTION LOG!----------------\r\n\r\n", 0), 0u);
  for (const std::string line :
       {"File DF101226.012 saved!", "File EMPTY.PTM empty!", "Closing line", "Total files:           5\r\n",
        "Files OK:              4\r\n", "Files failed:          0\r\n",
        "----------------SESSION LOG!---------------", "Start session: Brug"})
    EXPECT_NE(app.reportText.find(line), std::string::npos) << line;

  // The event file takes the location code as its extension and sits among the stored data files.
  const std::string events = dataFile("ZAZEZADA.012");
  EXPECT_EQ(events.rfind("Logfile VERuzudive Date: 11-12-2026   V:4.2.9\r\n\r\n", 0), 0u) << events;
  EXPECT_NE(events.find("   File DF091226.007 saved!\r\n"), std::string::npos);
  EXPECT_NE(events.find("Total files:           5\r\n"), std::string::npos);

  // The logger was asked for exactly what the list named, from the list's folder.
  ASSERT_EQ(commands(10).size(), 1u);
  // Once the C++ escapes are read, the request text is \vrq_data\*.* with single backslashes.
  EXPECT_EQ(commands(10)[0]["text1"], "\\vrq_data\\*.*");
  // There is one open per listed file, the empty one included, and no deletes because
  // deleteOnLogger is left unset.
  EXPECT_EQ(commands(11).size(), 5u);
  EXPECT_TRUE(commands(12).empty());
}

// In a service run, the two event files in the logger's VRQ folder are fetched as well, stored
// under EVENT and EVENTLOG with the location code, and counted with the one data file: three
// listed, three stored. They are not backed up, and the list message still names only the one file
// of VRQ_DATA.
TEST_F(SessionTcp, EventFilesOfAServiceRun) {
  app.serviceMode = true;
  logger.write("VRQ/EVENT.FIL", "26-12-11,00:00:02,FILE OPEN\r\n");
  logger.write("VRQ/EVENT.LOG", "26-12-11 06:00:10 MODEM INIT OK\r\n");
  put("D1210.PTM", kD1210);
  start();
  serve();
  EXPECT_EQ(dataFile("EVENT.012"), "26-12-11,00:00:02,FILE OPEN\r\n\r\n");
  EXPECT_EQ(dataFile("EVENTLOG.012"), "26-12-11 06:00:10 MODEM INIT OK\r\n\r\n");
  EXPECT_EQ(locCell(4), "3");
  EXPECT_EQ(locCell(5), "3");
  EXPECT_FALSE(std::filesystem::exists(prog.file("backup/EVENT.012")));
  EXPECT_EQ(logged("List with 1 files received!"), 1);
}

// With the whole-year option and a typed mask, no list is asked for; a name is built for each day
// instead.
TEST_F(SessionTcp, WholeYearListFetchesDailyFilesByName) {
  loc().fileExtension = "PTM";
  app.run.options.wholeYear = true;
  app.maskTyped = true;
  app.run.options.filePath = "\\VRQ_DATA\\";
  put("D0101.PTM", "a,1\r\n");
  put("D0102.PTM", "b,2\r\n");
  start();
  // Clearing busy once the second file is selected acts as a stop and ends the session after that
  // file.
  host.onProcessEvents = [this] {
    if (app.run.selectedFile == 2) app.run.busy = false;  // Stop: the second file ends it
  };
  serve();
  // 372 is 12 months times 31 days. Every month gets days 01 to 31 whether or not the date exists,
  // so the last name is D1231.PTM.
  EXPECT_EQ(app.run.current.files.size(), 372u);
  EXPECT_EQ(app.run.current.files.at(371).listed, "D1231.PTM");
  EXPECT_TRUE(commands(10).empty());
  EXPECT_EQ(dataFile("D0101.PTM"), "a,1\r\n\r\n");
  EXPECT_EQ(dataFile("D0102.PTM"), "b,2\r\n\r\n") << "the file under way is finished";
  ASSERT_EQ(commands(11).size(), 2u);
  // The open joins the option's file path and the built name.
  EXPECT_EQ(commands(11)[1]["text1"], "\\VRQ_DATA\\D0102.PTM");
  EXPECT_EQ(logLines().back(), "Closing line");
}

// With deletion on, D1210.PTM and Z.PTM are removed while the BT-prefixed, .BAK and .ORG files
// stay, so exactly two delete commands are sent.
TEST_F(SessionTcp, RemoteDeletionLeavesTheSparedFilesOnTheLogger) {
  loc().deleteOnLogger = Choice<YesNo>::parse("YES");
  put("D1210.PTM", kD1210);
  put("BT1211.PTM", "a,1\r\n");
  put("X.BAK", "a,2\r\n");
  put("Y.ORG", "a,3\r\n");
  put("Z.PTM", "a,4\r\n");
  start();
  serve();
  EXPECT_FALSE(logger.exists("VRQ_DATA/D1210.PTM"));
  EXPECT_FALSE(logger.exists("VRQ_DATA/Z.PTM"));
  EXPECT_TRUE(logger.exists("VRQ_DATA/BT1211.PTM"));
  EXPECT_TRUE(logger.exists("VRQ_DATA/X.BAK"));
  EXPECT_TRUE(logger.exists("VRQ_DATA/Y.ORG"));
  EXPECT_EQ(logged("Files D1210.PTM remote deleted!"), 1);
  EXPECT_EQ(logged("Files Z.PTM remote deleted!"), 1);
  EXPECT_EQ(commands(12).size(), 2u);
  EXPECT_EQ(dataFile("DF101226.012"), kD1210 + "\r\n");
}

// Each case starts a fresh simulator whose fault makes the header of D1210.PTM announce its own
// size and packet count. App state carries over between cases, and serve() resets it.
TEST_F(SessionTcp, AHeaderOrADataStreamBeyondBeliefFailsTheLocationAndEndsTheSession) {
  struct Case {
    json fault;
    std::string line;
  };
  const Case cases[] = {
      {{{"fault", "header"}, {"size", 2147483647}, {"packets", 2147483647}, {"file", "D1210.PTM"}},
       "File D1210.PTM refused: its header announces 2147483647 bytes in 2147483647 packets!"},
      {{{"fault", "header"}, {"size", 1000}, {"packets", 1000}, {"file", "D1210.PTM"}},
       "File D1210.PTM stopped: more data than the 1000 bytes announced (1035)!"},
  };
  put("D1210.PTM", kD1210);
  put("D1211.PTM", kD1210);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    start(json::array({c.fault}));
    serve();
    EXPECT_EQ(logged(c.line), 1);
    EXPECT_TRUE(app.locationError);
    EXPECT_EQ(logLines().back(), "Closing line");
    // Fewer than 40 packet requests shows the session stopped on the file instead of asking for
    // packet after packet.
    EXPECT_LT(commands(6).size(), 40u);
    EXPECT_NE(dataFile("ZAZEZADA.012").find(c.line), std::string::npos);
    EXPECT_TRUE(logger.exists("VRQ_DATA/D1210.PTM"));
    // Ends this case's simulator before the next start() replaces it.
    sim.reset();
  }
}

// The second serve() fetches changed contents under the same stored name. The new contents take
// the name in both folders, and the earlier contents move to a name starting with kept-, which is
// found by that prefix.
TEST_F(SessionTcp, ALaterFileUnderAStoredNameKeepsTheEarlierOneHereAndInTheBackup) {
  loc().deleteOnLogger = Choice<YesNo>::parse("YES");
  put("D1210.PTM", kD1210);
  start();
  serve();
  ASSERT_FALSE(logger.exists("VRQ_DATA/D1210.PTM"));

  // The logger's next file for the same station and day holds other counts.
  std::string changed = kD1210;
  // Replaces the nine characters of the first data row. The header is untouched, so the stored
  // name stays the same.
  changed.replace(changed.find("00:15,5,7"), 9, "00:15,8,8");
  put("D1210.PTM", changed);
  serve();

  const std::string first = kD1210 + "\r\n";
  const std::string second = changed + "\r\n";
  auto keptIn = [this](const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(prog.file(folder)))
      if (e.path().filename().string().starts_with("kept-")) names.push_back(e.path().filename().string());
    return names;
  };
  const auto here = keptIn("data/brug");
  const auto there = keptIn("backup");
  ASSERT_EQ(here.size(), 1u);
  ASSERT_EQ(there.size(), 1u);
  const std::string kept = here[0];
  EXPECT_EQ(dataFile(kept), first);
  EXPECT_EQ(dataFile("DF101226.012"), second);
  EXPECT_EQ(readBytes(prog.file("backup/DF101226.012")), second);
  EXPECT_EQ(readBytes(prog.file("backup/" + there[0])), first);
  EXPECT_EQ(logged("File DF101226.012 differs from the stored file; the stored one is kept as " + kept + "!"),
            1);
  EXPECT_NE(dataFile("ZAZEZADA.012").find("the stored one is kept as " + kept), std::string::npos);
}

// The logger offers a file with the event file's own name. It is not received: the event file
// keeps its header and none of that content, the file stays on the logger, and the location is in
// error, while D1210.PTM is still stored.
TEST_F(SessionTcp, ALoggerFileNamedLikeTheEventFileLeavesTheConnectionLogAlone) {
  loc().deleteOnLogger = Choice<YesNo>::parse("YES");
  put("ZAZEZADA.012", "a,hostile\r\n");
  put("D1210.PTM", kD1210);
  start();
  serve();
  const std::string events = dataFile("ZAZEZADA.012");
  EXPECT_EQ(events.rfind("Logfile VERuzudive Date: ", 0), 0u) << events;
  EXPECT_EQ(events.find("hostile"), std::string::npos);
  EXPECT_EQ(fileCell("ZAZEZADA.012", 2), "Failed");
  EXPECT_TRUE(logger.exists("VRQ_DATA/ZAZEZADA.012")) << "not stored, so not deleted";
  EXPECT_EQ(fileCell("D1210.PTM", 2), "DF101226.012");
  EXPECT_TRUE(app.locationError);
}

// The first session stores and deletes, but its copy step never runs. The next serve() backs up
// those files along with the new one and logs the late copy.
TEST_F(SessionTcp, FilesStoredByAnInterruptedLocationReachTheBackupInTheNextRun) {
  loc().deleteOnLogger = Choice<YesNo>::parse("YES");
  put("D1210.PTM", kD1210);
  put("D1209.PTM", kD1209);
  start();
  // The session stores and deletes, then the run dies before its copy step.
  app.run.busy = true;
  // Called directly instead of through serve(), so copyReceivedFiles is skipped.
  StartConnect(app, 1);
  ASSERT_FALSE(logger.exists("VRQ_DATA/D1210.PTM"));
  ASSERT_FALSE(std::filesystem::exists(prog.file("backup/DF101226.012")));

  put("D1211.PTM", "12,TREND,MONITOR,x,11-12-26\r\nh1\r\nh2\r\nh3\r\n00:15,5,7\r\n\r\n");
  serve();
  EXPECT_EQ(readBytes(prog.file("backup/DF101226.012")), dataFile("DF101226.012"));
  EXPECT_EQ(readBytes(prog.file("backup/DF091226.007")), dataFile("DF091226.007"));
  EXPECT_EQ(readBytes(prog.file("backup/DF111226.012")), dataFile("DF111226.012"));
  EXPECT_EQ(logged("Backup copy of DF101226.012 made afterwards!"), 1);
}

// Two NAKs to the clock command end the session before any list is asked for. The location cell
// shows X and the report still gets its closing line.
TEST_F(SessionTcp, TwoClockNaksEndTheSession) {
  put("D1210.PTM", kD1210);
  start(json::array({{{"fault", "nak"}, {"cmd", 1}, {"times", 2}}}));
  serve();
  EXPECT_EQ(app.nakCount, 2);
  EXPECT_EQ(locCell(8), "X");
  EXPECT_TRUE(app.locationError);
  EXPECT_EQ(logged("No response on receive time from Datalogger!"), 1);
  EXPECT_TRUE(commands(10).empty());
  EXPECT_NE(app.reportText.find("Closing line"), std::string::npos);
}

TEST_F(SessionTcp, NoListingHeader) {
  put("D1210.PTM", kD1210);
  // The list command is sent four times before the session gives up, and no file is opened.
  start(json::array({{{"fault", "nak"}, {"cmd", 10}, {"times", 4}}}));
  serve();
  EXPECT_EQ(commands(10).size(), 4u);
  EXPECT_EQ(logged("No replay from logger receiving list of files"), 1);
  EXPECT_TRUE(app.locationError);
  EXPECT_TRUE(commands(11).empty());
}

// Packets of 16 bytes split the file so that packets 2 and 4 exist. Each gets one CRC error and is
// asked for again; the log names them (1) and (3). Packet 4 is requested twice, once failing and
// once repeated. The stored file is whole and the location is not in error.
TEST_F(SessionTcp, ChecksumErrorsAreRepeatedAndLoggedInAServiceRun) {
  app.serviceMode = true;
  app.directoryMask = "\\VRQ_DATA\\D*.PTM";
  put("D1210.PTM", kD1210);
  start(json::array({{{"fault", "crc"}, {"cmd", 6}, {"file", "d1210.ptm"}, {"number", 2}},
                     {{"fault", "crc"}, {"cmd", 6}, {"file", "d1210.ptm"}, {"number", 4}}}),
        16);
  serve();
  EXPECT_EQ(logged("Packed (1) repeat after error! CRC error"), 1);
  EXPECT_EQ(logged("Packed (3) repeat after error! CRC error"), 1);
  int asked4 = 0;
  for (const auto& c : commands(6)) asked4 += c["number"] == 4;
  EXPECT_EQ(asked4, 2);
  EXPECT_EQ(dataFile("DF101226.012"), kD1210 + "\r\n");
  EXPECT_FALSE(app.locationError);
}

// A, B and C carry a CRC fault with times 0. A and B are skipped, the session ends on C with a
// Nack line, D is never opened, and the failed count reads 2.
TEST_F(SessionTcp, FourPacketErrorsSkipAFileAndTheSixthEndsTheSession) {
  for (const std::string n : {"A", "B", "C", "D"}) put(n + ".PTM", "x,1\r\n");
  json faults = json::array();
  for (const std::string n : {"a.ptm", "b.ptm", "c.ptm"})
    faults.push_back({{"fault", "crc"}, {"cmd", 6}, {"file", n}, {"times", 0}});
  start(faults);
  serve();
  EXPECT_EQ(logged("File A.PTM skipped!"), 1);
  EXPECT_EQ(logged("File B.PTM skipped!"), 1);
  EXPECT_EQ(logged("Nack from logger received!"), 1);
  EXPECT_EQ(commands(11).size(), 3u) << "D.PTM is never opened";
  EXPECT_EQ(locCell(6), "2");
  EXPECT_TRUE(app.locationError);
  EXPECT_FALSE(dataExists("D.PTM"));
}

TEST_F(SessionTcp, SizeMismatchIsFetchedAgain) {
  put("D1210.PTM", kD1210);
  // The open reply announces 100 bytes more than the file holds. The mismatch is logged, the file
  // is opened again, and the second, correct fetch is stored.
  start(json::array({{{"fault", "size"}, {"cmd", 11}, {"delta", 100}}}));
  serve();
  EXPECT_EQ(logged("File D1210.PTM not the same size!"), 1);
  EXPECT_EQ(commands(11).size(), 2u);
  EXPECT_EQ(dataFile("DF101226.012"), kD1210 + "\r\n");
  EXPECT_EQ(locCell(5), "1");
}

// A is stored in the first pass and opened only once. B is fetched again in passes two and three,
// logged as Attempt 2 and Attempt 3, and the third pass stores it, so two are OK and none failed.
TEST_F(SessionTcp, SecondAndThirdPassesFetchWhatIsStillMissing) {
  app.settings.fetchPasses = 3;
  put("A.PTM", "a,1\r\n");
  put("B.PTM", "b,2\r\n");
  // B's size is wrong for six opens: three per pass, so passes one and two fail it.
  start(json::array({{{"fault", "size"}, {"cmd", 11}, {"file", "b.ptm"}, {"times", 6}}}));
  serve();
  EXPECT_EQ(logged("Attempt 2"), 1);
  EXPECT_EQ(logged("Attempt 3"), 1);
  EXPECT_EQ(dataFile("B.PTM"), "b,2\r\n\r\n");
  EXPECT_EQ(locCell(5), "2");
  EXPECT_EQ(locCell(6), "0");
  int opensOfA = 0;
  for (const auto& c : commands(11)) opensOfA += c["text1"] == "A.PTM";
  EXPECT_EQ(opensOfA, 1);
}

TEST_F(SessionTcp, ALostLineInEachPhaseIsReportedOnceAndClosed) {
  struct Case {
    const char* phase;
    json fault;
    bool firstStored;
  };
  const Case cases[] = {
      {"clock", {{"fault", "disconnect"}, {"cmd", 1}}, false},
      {"list", {{"fault", "disconnect"}, {"cmd", 10}}, false},
      {"list packet", {{"fault", "disconnect"}, {"cmd", 6}, {"number", 1}}, false},
      {"open", {{"fault", "disconnect"}, {"cmd", 11}, {"file", "b.ptm"}}, true},
      {"file packet", {{"fault", "disconnect"}, {"cmd", 6}, {"file", "b.ptm"}, {"number", 1}}, true},
      {"delete", {{"fault", "disconnect"}, {"cmd", 12}}, true},
  };
  // Each case drops the line in one phase. The data folder is emptied and both files are put back
  // first, so every case starts alike. A is stored only when the drop comes after A was received.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    put("A.PTM", "a,1\r\n");
    put("B.PTM", "b,2\r\n");
    std::filesystem::remove_all(prog.file("data/brug"));
    // Deletion is on only for the delete phase, so that phase has a delete command to cut; the
    // other phases parse an empty choice.
    loc().deleteOnLogger = Choice<YesNo>::parse(std::string(c.phase) == "delete" ? "YES" : "");
    start(json::array({c.fault}));
    serve();
    EXPECT_EQ(logged("Connection closed by logger"), 1);
    EXPECT_TRUE(app.locationError);
    EXPECT_EQ(logLines().back(), "Closing line");
    EXPECT_EQ(dataExists("A.PTM"), c.firstStored);
    EXPECT_FALSE(dataExists("B.PTM"));
    // The next start() replaces the stopped process.
    sim->stop();
  }
}

}  // namespace
}  // namespace vz::test
