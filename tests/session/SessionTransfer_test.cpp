/*
 * Tests how listed files are fetched packet by packet and stored. The cases cover repeats after
 * checksum, length, refusal and wrong-number errors, the limits on errors in a row and in all, and
 * size checks against the header. They also cover time and rate bounds, later passes that fetch
 * only failed files, name checks before storing, and the Dutch texts. Each session test scripts
 * the time reply, a listing, and then each file's header, packets and empty closing packet in the
 * order the session asks, runs the session, and reads rows, tallies, log and commands sent. The
 * SecondsText test calls the time formatter directly.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "session/Session.h"
#include "session/SessionFixture.h"

namespace vz::test {
namespace {

class SessionTransfer : public SessionFixture {
 protected:
  // Packet numbers asked for files (the listing's packets come before the first open).
  std::vector<int32_t> packetNumbers() {
    std::vector<int32_t> out;
    // Packet requests count only from the first Open on, which leaves out the listing's packet
    // requests.
    bool files = false;
    for (const auto& c : link.sends()) {
      files = files || c.command == code(LoggerCommand::Open);
      if (files && c.command == code(LoggerCommand::Packet)) out.push_back(c.number);
    }
    return out;
  }
  int count(const std::string& line) {
    int n = 0;
    // Counts exact matches, for lines that can appear more than once.
    for (const auto& l : logLines()) n += l == line;
    return n;
  }
};

// The access time shows seconds with at most five decimals, without trailing zeros.
TEST(SecondsText, DropsTrailingZerosAndTheEmptyFraction) {
  // Milliseconds to text: 1050 gives 1.05, 120000 gives 120 with no fraction, and a negative value
  // gives 0.
  const std::pair<int64_t, std::string> cases[] = {{0, "0"},        {1000, "1"},     {1500, "1.5"},
                                                   {1050, "1.05"},  {1005, "1.005"}, {203, "0.203"},
                                                   {120000, "120"}, {-4, "0"}};
  for (const auto& [ms, text] : cases) EXPECT_EQ(session::secondsText(ms), text) << ms;
}

TEST_F(SessionTransfer, CleanSessionNamesStoresAndCountsEveryFile) {
  clock();
  listing({"D1210.PTM", "DATA.ORG", "NOTES.TXT"});
  const std::string data = trend("12", "10-12-26") + "XY";  // no closing CR LF: every byte is kept
  // Packets of 40 bytes; the first file's packet count feeds the columns checked below.
  file(data, 40);
  file(trend("7", "09-12-26"), 40);
  file("hello\nworld\n", 40);
  run();

  EXPECT_EQ(stored("DF101226.012"), data + "\r\n");
  // DATA.ORG holds a TREND file yet keeps its listed name; only its closing CR LF is replaced.
  EXPECT_EQ(stored("DATA.ORG"), trend("7", "09-12-26").substr(0, trend("7", "09-12-26").size() - 2) + "\r\n");
  // The bare LF line ends come out as CR LF, and a CR LF is added at the end.
  EXPECT_EQ(stored("NOTES.TXT"), "hello\r\nworld\r\n\r\n");

  // The number of 40-byte packets, rounded up.
  const size_t packets = (data.size() + 39) / 40;
  EXPECT_EQ(fileCell(1, 2), "DF101226.012");
  EXPECT_EQ(fileCell(1, 3), "V");
  EXPECT_EQ(fileCell(1, 6), std::to_string(data.size()));
  EXPECT_EQ(fileCell(1, 7), std::to_string(packets + 2)) << "the box starts at 1";
  EXPECT_EQ(fileCell(1, 8), std::to_string(packets + 2)) << "header and every packet";
  // Column 5 holds a time text of 11 characters.
  EXPECT_EQ(fileCell(1, 5).size(), 11u);
  EXPECT_EQ(fileCell(2, 2), "DATA.ORG");
  EXPECT_EQ(fileCell(3, 2), "NOTES.TXT");
  EXPECT_EQ(locCell(4), "3");
  EXPECT_EQ(locCell(5), "3");
  EXPECT_EQ(locCell(6), "0");
  EXPECT_EQ(locCell(8), "");
  EXPECT_FALSE(app.locationError);
  EXPECT_EQ(app.filesTotal, 3);
  EXPECT_EQ(app.filesOk, 3);
  EXPECT_EQ(app.filesFailed, 0);
  EXPECT_EQ(app.stepCode, 14);

  const std::vector<std::string> expected = {"Connect LAN with IPnumber 127.0.0.1 to Brug",
                                             "Time received from Datalogger: 10:30:05",
                                             "Files calls with format: \\vrq_data\\*.PTM",
                                             "List with 3 files received!",
                                             "Files saved on " + folder(),
                                             "",
                                             "Start receive D1210.PTM",
                                             "File DF101226.012 saved!",
                                             "Start receive DATA.ORG",
                                             "File DATA.ORG saved!",
                                             "Start receive NOTES.TXT",
                                             "File NOTES.TXT saved!",
                                             "Closing line"};
  EXPECT_EQ(logLines(), expected);
  const auto opens = sendsOf(LoggerCommand::Open);
  ASSERT_EQ(opens.size(), 3u);
  EXPECT_EQ(opens[0].text1, "D1210.PTM");
  // Every scripted reply was used, none was read beyond the script and none failed to match.
  EXPECT_EQ(link.receivesBeyondScript, 0);
  EXPECT_EQ(link.scriptMismatches, 0);
  EXPECT_TRUE(app.run.startAllowed);
  EXPECT_TRUE(app.run.closeAllowed);
  EXPECT_TRUE(app.run.toolbarAllowed);
  EXPECT_FALSE(app.run.progress.visible);
  EXPECT_FALSE(host.busyPointer);
}

TEST_F(SessionTransfer, ChecksumErrorsAreAskedAgainAndLoggedInAServiceRun) {
  app.serviceMode = true;
  app.directoryMask = "\\vrq_data\\*.PTM";  // no event files
  clock();
  listing({"A.PTM"});
  const std::string data = "line one\r\nline two\r\nline three\r\n";  // 3 packets of 12
  // The header announces 32 bytes in 3 packets.
  link.reply(ReceiveStatus::Ok, ReplyType::File, std::to_string(data.size()), "3");
  link.reply(ReceiveStatus::Ok, ReplyType::File, data.substr(0, 12));
  link.reply(ReceiveStatus::Crc, ReplyType::None, "");  // packet 2: CRC error
  link.reply(ReceiveStatus::Ok, ReplyType::File, data.substr(12, 12));
  link.reply(ReceiveStatus::Length, ReplyType::None, "");  // packet 3: length error
  link.reply(ReceiveStatus::Ok, ReplyType::File, data.substr(24));
  link.reply(ReceiveStatus::Ok, ReplyType::File, "");
  run();
  // Each failed packet is asked once more, and 4 is the closing packet: 1, 2, 2, 3, 3, 4.
  EXPECT_EQ(packetNumbers(), (std::vector<int32_t>{1, 2, 2, 3, 3, 4}));
  // The log numbers the packet one lower than the request: the error on packet 2 reads (1).
  EXPECT_TRUE(logged("Packed (1) repeat after error! CRC error"));
  EXPECT_TRUE(logged("Packed (2) repeat after error! Packetlenght error"));
  EXPECT_EQ(stored("A.PTM"), data + "\r\n");
  EXPECT_EQ(app.nakCount, 0) << "a stored file clears the count";
  EXPECT_FALSE(app.locationError);
}

TEST_F(SessionTransfer, ErrorsOutsideAServiceRunAreRepeatedSilently) {
  clock();
  listing({"A.PTM"});
  // The header announces 6 bytes in 2 packets.
  link.reply(ReceiveStatus::Ok, ReplyType::File, "6", "2");
  link.reply(ReceiveStatus::Ok, ReplyType::File, "a,b\r\n");
  link.reply(ReceiveStatus::Ok, ReplyType::Nak, "NAK");  // a refusal is an error too
  link.reply(ReceiveStatus::Ok, ReplyType::File, "x");
  link.reply(ReceiveStatus::Ok, ReplyType::File, "");
  run();
  EXPECT_EQ(packetNumbers(), (std::vector<int32_t>{1, 2, 2, 3}));
  for (const auto& l : logLines()) EXPECT_EQ(l.find("repeat after error"), std::string::npos);
  // "a,b\r\n" plus "x" makes the 6 bytes, stored with CR LF added.
  EXPECT_EQ(stored("A.PTM"), "a,b\r\nx\r\n");
}

TEST_F(SessionTransfer, FourErrorsInARowSkipAFileFiveSkipTheNextAndSixEndTheSession) {
  clock();
  listing({"A.PTM", "B.PTM", "C.PTM", "D.PTM"});
  link.reply(ReceiveStatus::Ok, ReplyType::File, "100", "4");
  // Four CRC errors answer the requests for packets 1, 2, 2, 2; the fourth in a row skips A.PTM.
  for (int i = 0; i < 4; ++i) link.reply(ReceiveStatus::Crc, ReplyType::None, "");
  link.reply(ReceiveStatus::Ok, ReplyType::File, "100", "4");
  // The fifth error in a row, on B.PTM's first packet, skips B.PTM at once.
  link.reply(ReceiveStatus::Crc, ReplyType::None, "");
  link.reply(ReceiveStatus::Ok, ReplyType::File, "100", "4");
  // The sixth ends the session during C.PTM, which is not logged as skipped, and D.PTM is never
  // opened.
  link.reply(ReceiveStatus::Crc, ReplyType::None, "");
  run();
  // Packet 1 is never asked again; packet 2 is.
  EXPECT_EQ(packetNumbers(), (std::vector<int32_t>{1, 2, 2, 2, 1, 1}));
  EXPECT_TRUE(logged("File A.PTM skipped!"));
  EXPECT_TRUE(logged("File B.PTM skipped!"));
  EXPECT_FALSE(logged("File C.PTM skipped!"));
  EXPECT_TRUE(logged("Nack from logger received!"));
  EXPECT_EQ(fileCell(1, 2), "-");
  EXPECT_EQ(fileCell(1, 3), "-");
  // Row 3 stays blank because C.PTM was never finished.
  EXPECT_EQ(fileCell(3, 2), "");
  // Two failed files, A.PTM and B.PTM.
  EXPECT_EQ(locCell(6), "2");
  EXPECT_TRUE(app.locationError);
  EXPECT_EQ(sendsOf(LoggerCommand::Open).size(), 3u);
  EXPECT_EQ(logLines().back(), "Closing line");
}

TEST_F(SessionTransfer, SizeMismatchFetchesTheFileAgain) {
  clock();
  listing({"A.PTM"});
  link.reply(ReceiveStatus::Ok, ReplyType::File, "50", "1");  // says 50, sends 6
  link.reply(ReceiveStatus::Ok, ReplyType::File, "a,b\r\nc");
  link.reply(ReceiveStatus::Ok, ReplyType::File, "");
  // The second fetch brings the 6 bytes announced and is stored.
  file("a,b\r\nc");
  run();
  EXPECT_EQ(count("File A.PTM not the same size!"), 1);
  EXPECT_EQ(sendsOf(LoggerCommand::Open).size(), 2u);
  EXPECT_EQ(stored("A.PTM"), "a,b\r\nc\r\n");
  EXPECT_EQ(locCell(5), "1");
  EXPECT_FALSE(app.locationError);
}

// A logger must send exactly the bytes it announced: one byte short or one byte over is a
// file that is not stored and not deleted, and the location fails naming both sizes.
TEST_F(SessionTransfer, OneByteOffTheAnnouncedSizeIsNeitherStoredNorDeleted) {
  struct Case {
    const char* announced;
    int fetches;
    std::string line;    // logged for the file
    std::string reason;  // the location's
  };
  // With 10 announced, the short file is fetched three times before it fails. With 8 announced, 9
  // bytes stop it after one fetch.
  const Case cases[] = {
      {"10", 3, "File A.PTM not the same size!",
       "1 of 1 files not stored: File A.PTM skipped: 9 bytes received, 10 announced!"},
      {"8", 1, "File A.PTM stopped: more data than the 8 bytes announced (9)!",
       "File A.PTM stopped: more data than the 8 bytes announced (9)!"},
  };
  // Deleting is on, so the empty Delete list shows the unstored file stays on the logger.
  loc().deleteOnLogger = Choice<YesNo>::parse("YES");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.announced);
    nextCase();
    clock();
    listing({"A.PTM"});
    for (int i = 0; i < c.fetches; ++i) {
      link.reply(ReceiveStatus::Ok, ReplyType::File, c.announced, "1");
      link.reply(ReceiveStatus::Ok, ReplyType::File, "a,b\r\n1,2,");  // 9 bytes
      link.reply(ReceiveStatus::Ok, ReplyType::File, "");
    }
    run();
    EXPECT_TRUE(logged(c.line));
    EXPECT_EQ(sendsOf(LoggerCommand::Open).size(), static_cast<size_t>(c.fetches));
    EXPECT_FALSE(storedExists("A.PTM"));
    EXPECT_TRUE(sendsOf(LoggerCommand::Delete).empty());
    EXPECT_EQ(fileCell(1, 2), "-");
    EXPECT_EQ(locCell(5), "0");
    EXPECT_EQ(locCell(6), "1");
    EXPECT_TRUE(app.locationError);
    EXPECT_EQ(app.locationError.reason(), c.reason);
  }
}

// A reply carrying another packet's number holds that packet's data: it is an error like
// a checksum error, asked again, and four in a row skip the file.
TEST_F(SessionTransfer, APacketWithTheWrongNumberIsAskedAgainNeverJoined) {
  app.serviceMode = true;
  app.directoryMask = "\\vrq_data\\*.PTM";
  loc().deleteOnLogger = Choice<YesNo>::parse("YES");
  clock();
  listing({"A.PTM", "B.PTM"});
  // A reply numbered 1 that carries the first packet's data, used to answer a request for packet
  // 2.
  const LoggerReply firstAgain{ReceiveStatus::Ok, ReplyType::File, 1, "a,b\r\n", "2"};
  link.reply(ReceiveStatus::Ok, ReplyType::File, "10", "2");
  link.reply(ReceiveStatus::Ok, ReplyType::File, "a,b\r\n");
  link.reply(firstAgain);  // asked for packet 2
  link.reply(ReceiveStatus::Ok, ReplyType::File, "c,d\r\n");
  link.reply(ReceiveStatus::Ok, ReplyType::File, "");
  // Answers the delete of A.PTM after it is stored.
  link.reply(ReceiveStatus::Ok, ReplyType::Ack, "ACK");
  link.reply(ReceiveStatus::Ok, ReplyType::File, "10", "2");
  link.reply(ReceiveStatus::Ok, ReplyType::File, "a,b\r\n");
  // Four wrong-number replies in a row skip B.PTM.
  for (int i = 0; i < 4; ++i) link.reply(firstAgain);
  run();
  EXPECT_EQ(stored("A.PTM"), "a,b\r\nc,d\r\n\r\n");
  EXPECT_TRUE(logged("Packed (1) repeat after error! Wrong packet number"));
  EXPECT_TRUE(logged("File B.PTM skipped!"));
  EXPECT_FALSE(storedExists("B.PTM"));
  ASSERT_EQ(sendsOf(LoggerCommand::Delete).size(), 1u);
  EXPECT_EQ(sendsOf(LoggerCommand::Delete)[0].text1, "A.PTM");
  EXPECT_TRUE(app.locationError);
  // The reason counts the files not stored and names the cause of the first failure.
  EXPECT_EQ(app.locationError.reason(), "1 of 2 files not stored: File B.PTM skipped: Wrong packet number!");
}

// Storing adds back the CR LF that ends a data file; only a file that ends in one loses it.
TEST_F(SessionTransfer, ADataFileLosesOnlyAClosingLineEnd) {
  const std::string head = "12,TREND,MONITOR,V2,";
  const std::string body = ",12:00\r\nh1\r\nh2\r\nh3\r\n12:10,5,6,6";
  struct Case {
    std::string date, ending, stored;
  };
  // A closing CR LF is dropped and added back. No ending, a bare CR or a bare LF is kept and
  // followed by CR LF.
  const Case cases[] = {{"10-12-26", "\r\n", "\r\n"},
                        {"11-12-26", "", "\r\n"},
                        {"12-12-26", "\r", "\r\r\n"},
                        {"13-12-26", "\n", "\n\r\n"}};
  clock();
  listing({"A.PTM", "B.PTM", "C.PTM", "D.PTM"});
  for (const Case& c : cases) file(head + c.date + body + c.ending);
  run();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    // The expected name is built from dd-mm-yy: 10-12-26 gives DF101226.012, with the location
    // code as extension.
    const std::string name = "DF" + c.date.substr(0, 2) + c.date.substr(3, 2) + c.date.substr(6, 2) + ".012";
    EXPECT_EQ(stored(name), head + c.date + body + c.stored);
  }
}

TEST_F(SessionTransfer, ThreeSizeMismatchesCountTheFileAsFailed) {
  clock();
  listing({"A.PTM", "B.PTM"});
  // Each fetch announces 50 bytes and brings 5; after the third, A.PTM is given up.
  for (int i = 0; i < 3; ++i) {
    link.reply(ReceiveStatus::Ok, ReplyType::File, "50", "1");
    link.reply(ReceiveStatus::Ok, ReplyType::File, "a,b\r\n");
    link.reply(ReceiveStatus::Ok, ReplyType::File, "");
  }
  file("c,d\r\n");
  run();
  EXPECT_EQ(count("File A.PTM not the same size!"), 3);
  EXPECT_FALSE(storedExists("A.PTM"));
  EXPECT_EQ(fileCell(1, 2), "-");
  EXPECT_EQ(locCell(6), "1");
  EXPECT_EQ(stored("B.PTM"), "c,d\r\n\r\n");
  // Three opens for A.PTM and one for B.PTM.
  EXPECT_EQ(sendsOf(LoggerCommand::Open).size(), 4u);
  // A failed file fails the location, with its own reason rather than the last line.
  EXPECT_TRUE(app.locationError);
  EXPECT_EQ(app.locationError.reason(),
            "1 of 2 files not stored: File A.PTM skipped: 5 bytes received, 50 announced!");
  EXPECT_EQ(logLines().back(), "Closing line");
}

TEST_F(SessionTransfer, EmptyFileIsReceivedButNotStored) {
  clock();
  listing({"E.PTM"});
  // An empty file: a header of 0 bytes in 1 packet, then two empty packets.
  file("");
  run();
  EXPECT_EQ(fileCell(1, 2), "-");
  // Marked received (V) although nothing is stored and the stored tally stays 0.
  EXPECT_EQ(fileCell(1, 3), "V");
  EXPECT_TRUE(logged("File E.PTM empty!"));
  ASSERT_FALSE(app.sessionLogEntries.empty());
  EXPECT_EQ(app.sessionLogEntries.back(), "2  Brug  E.PTM file empty!");
  EXPECT_EQ(locCell(5), "0");
  EXPECT_FALSE(storedExists("E.PTM"));
}

TEST_F(SessionTransfer, HeaderWithCountZeroSkipsWithoutAPacketRequest) {
  clock();
  listing({"Z.PTM", "N.PTM"});
  // A header with count 0 skips Z.PTM before any packet request.
  link.reply(ReceiveStatus::Ok, ReplyType::File, "0", "0");
  for (int i = 0; i < 3; ++i) link.reply(ReceiveStatus::Crc, ReplyType::None, "");  // N.PTM: no header at all
  run();
  EXPECT_EQ(sendsOf(LoggerCommand::Packet).size(), 2u) << "only the listing's packets";
  EXPECT_TRUE(logged("File Z.PTM skipped!"));
  EXPECT_TRUE(logged("File N.PTM skipped!"));
  EXPECT_EQ(locCell(6), "2");
  EXPECT_TRUE(app.locationError) << "set by the missing header only";
}

TEST_F(SessionTransfer, LaterPassesFetchOnlyWhatIsMissing) {
  // With three passes, a file that fails is fetched again in passes 2 and 3.
  app.settings.fetchPasses = 3;
  clock();
  listing({"A.PTM", "B.PTM"});
  file("a,1\r\n");
  file("no line feed");  // pass 1: no field in a first line: not saved
  file("still none");    // pass 2
  file("b,2\r\n");       // pass 3
  run();
  EXPECT_TRUE(logged("Attempt 2"));
  EXPECT_TRUE(logged("Attempt 3"));
  EXPECT_EQ(count("File B.PTM not saved!"), 2);
  EXPECT_EQ(sendsOf(LoggerCommand::Open).size(), 4u) << "A.PTM is fetched once";
  EXPECT_EQ(locCell(5), "2");
  EXPECT_EQ(locCell(6), "0") << "the failure of pass 1 is taken back";
  EXPECT_EQ(stored("B.PTM"), "b,2\r\n\r\n");
  EXPECT_FALSE(app.locationError) << "every file stored in the end";
}

TEST_F(SessionTransfer, OnePassSetting) {
  // With one pass the failure stands: no second attempt, the row reads Failed and is not marked
  // received.
  app.settings.fetchPasses = 1;
  clock();
  listing({"B.PTM"});
  file("no line feed");
  run();
  EXPECT_FALSE(logged("Attempt 2"));
  EXPECT_EQ(fileCell(1, 2), "Failed");
  EXPECT_EQ(fileCell(1, 3), "-");
  EXPECT_EQ(locCell(6), "1");
}

TEST_F(SessionTransfer, TooManyNaksEndTheSession) {
  clock();
  listing({"A.PTM", "B.PTM"});
  // Eleven errors, never four in a row, in a file that is then not saved.
  link.reply(ReceiveStatus::Ok, ReplyType::File, "110", "12");
  // Each CRC error is followed by a good packet, so there are never four in a row, yet 11 errors
  // in all end the session.
  for (int i = 0; i < 11; ++i) {
    link.reply(ReceiveStatus::Crc, ReplyType::None, "");
    link.reply(ReceiveStatus::Ok, ReplyType::File, "zzzzzzzzzz");
  }
  link.reply(ReceiveStatus::Ok, ReplyType::File, "");
  run();
  EXPECT_EQ(app.nakCount, 11);
  EXPECT_TRUE(logged("To much nacks from logger received!"));
  EXPECT_TRUE(app.locationError);
  EXPECT_EQ(sendsOf(LoggerCommand::Open).size(), 1u);
}

TEST_F(SessionTransfer, ChkDefKeepsTheListedNameButStillDropsTheClosingLineEnd) {
  // Stores under the listed name instead of the name built from station and date.
  app.run.options.keepListedNames = true;
  clock();
  listing({"D1210.PTM"});
  file(trend("12", "10-12-26") + "XY\r\n");
  run();
  // The file ends in CR LF, which is dropped and added back, so the stored bytes equal the sent
  // ones.
  EXPECT_EQ(stored("D1210.PTM"), trend("12", "10-12-26") + "XY\r\n");
  EXPECT_FALSE(storedExists("DF101226.012"));
}

TEST_F(SessionTransfer, NamesThatWouldLeaveTheFolderAreNotStored) {
  loc().deleteOnLogger = Choice<YesNo>::parse("YES");
  clock();
  // Names with a parent step, a slash, a leading dot, a drive letter and control characters, then
  // two plain names whose contents would give unsafe stored names.
  listing({"..\\up.txt", "a/b.txt", ".hidden", "C:x.txt", "\x01\x02X", "D1210.PTM", "D1211.PTM"});
  for (int i = 0; i < 5; ++i) file("a,b\r\n");
  file("../../x,TREND,MONITOR,V2,10-12-26\r\nrow\r\n");  // station code with a path
  file("012,TREND,MONITOR,V2,..-..-..\r\nrow\r\n");      // date fields that spell ".."
  run();
  for (int row = 1; row <= 7; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(fileCell(row, 2), "Failed");
    EXPECT_EQ(fileCell(row, 3), "-");
  }
  EXPECT_EQ(locCell(6), "7");
  EXPECT_EQ(locCell(5), "0");
  EXPECT_TRUE(app.locationError);
  EXPECT_TRUE(sendsOf(LoggerCommand::Delete).empty()) << "nothing unstored is deleted on the logger";
  EXPECT_NE(errorLog().find("FrmComm.StartConnect  Received file not stored: "), std::string::npos);
  // Nothing was written anywhere: not in the folder, not above it.
  size_t files = 0;
  // Counts every regular file under the temporary folder, except the error log and files whose
  // names start with ZAZEZADA.
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
    if (e.is_regular_file() && e.path().filename() != "veruzudive.log" &&
        e.path().filename().string().rfind("ZAZEZADA", 0) != 0)
      ++files;
  EXPECT_EQ(files, 0u);
}

TEST_F(SessionTransfer, TwoFilesUnderOneNameDoNotOverwriteEachOther) {
  loc().deleteOnLogger = Choice<YesNo>::parse("YES");
  clock();
  // Both files carry station 12 and date 10-12-26, so both map to DF101226.012.
  listing({"D1210.PTM", "D1210B.PTM"});
  const std::string first = trend("12", "10-12-26", 2);
  // The first is stored. In the same session the second, with five rows, is refused even though it
  // only adds rows.
  file(first);
  // Answers the delete of D1210.PTM.
  link.reply(ReceiveStatus::Ok, ReplyType::Ack, "ACK");
  file(trend("12", "10-12-26", 5));
  run();
  EXPECT_EQ(stored("DF101226.012"), first.substr(0, first.size() - 2) + "\r\n");
  EXPECT_EQ(fileCell(2, 2), "Failed");
  ASSERT_EQ(sendsOf(LoggerCommand::Delete).size(), 1u);
  EXPECT_EQ(sendsOf(LoggerCommand::Delete)[0].text1, "D1210.PTM") << "the second file stays on the logger";
}

TEST_F(SessionTransfer, AFailedSaveIsReportedAsAFailure) {
  std::filesystem::create_directories(folder() + "NOTES.TXT");  // a folder where the file should go
  clock();
  listing({"NOTES.TXT"});
  file("a,b\r\n");
  run();
  EXPECT_EQ(fileCell(1, 2), "Failed");
  EXPECT_TRUE(logged("File NOTES.TXT not saved!"));
  EXPECT_EQ(locCell(6), "1");
  EXPECT_TRUE(app.locationError);
  // The save error is written to the error log file.
  EXPECT_NE(errorLog().find("MainLogger.SaveData  "), std::string::npos);
}

TEST_F(SessionTransfer, AnImpossibleHeaderFailsTheLocationWithoutAPacketRequest) {
  clock();
  listing({"A.PTM", "B.PTM"});
  // A header announcing 2147483647 bytes in 2147483647 packets is refused before any packet is
  // asked for.
  link.reply(ReceiveStatus::Ok, ReplyType::File, "2147483647", "2147483647");
  // Scripted for B.PTM, which is never opened because the session closes.
  file("a,b\r\n");
  run();
  EXPECT_TRUE(logged("File A.PTM refused: its header announces 2147483647 bytes in 2147483647 packets!"));
  EXPECT_TRUE(packetNumbers().empty());
  EXPECT_EQ(sendsOf(LoggerCommand::Open).size(), 1u)
      << "the session closes; the run goes on with the next location";
  EXPECT_EQ(fileCell(1, 2), "-");
  EXPECT_EQ(locCell(6), "1");
  EXPECT_TRUE(app.locationError);
  EXPECT_EQ(logLines().back(), "Closing line");
}

TEST_F(SessionTransfer, DataBeyondTheAnnouncedSizeStopsTheFile) {
  clock();
  listing({"A.PTM"});
  // The header announces 10 bytes in 5 packets, but each packet brings 9, so 18 bytes after packet
  // 2 stop the file.
  link.reply(ReceiveStatus::Ok, ReplyType::File, "10", "5");
  for (int i = 0; i < 6; ++i) link.reply(ReceiveStatus::Ok, ReplyType::File, "a,b\r\n1234");
  run();
  EXPECT_TRUE(logged("File A.PTM stopped: more data than the 10 bytes announced (18)!"));
  EXPECT_EQ(packetNumbers(), (std::vector<int32_t>{1, 2}));
  EXPECT_FALSE(storedExists("A.PTM"));
  EXPECT_TRUE(app.locationError);
  EXPECT_EQ(logLines().back(), "Closing line");
}

TEST_F(SessionTransfer, AFileSlowerThanItsBoundsAllowIsStopped) {
  struct Case {
    const char* what;
    int64_t size;
    size_t packetBytes;  // each packet after the reply wait of 0.2 s
    std::string line;
    size_t mostPackets;
  };
  const Case cases[] = {
      // 300 bytes a minute, far below the floor: stopped after its first minute.
      {"a trickle", 16 * 1024 * 1024, 1, "File A.PTM stopped: 299 bytes in a minute, less than 6000!", 310},
      // 7 500 bytes a minute keeps above the floor; 2 000 000 bytes would take 267 minutes.
      {"above the floor", 2000000, 25, "File A.PTM stopped: not received within 3600 seconds!", 18010},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    clock();
    listing({"A.PTM"});
    // The packet count is size divided by packet bytes: 16 MiB in 1-byte packets, or 80000 packets
    // of 25 bytes.
    link.reply(ReceiveStatus::Ok, ReplyType::File, std::to_string(c.size),
               std::to_string(c.size / c.packetBytes));
    // Only mostPackets replies are scripted, so the file must be stopped before they run out. At
    // 0.2 s a packet, 310 cover a minute (300) and 18010 cover an hour (18000).
    for (size_t i = 0; i < c.mostPackets; ++i)
      link.reply(ReceiveStatus::Ok, ReplyType::File, std::string(c.packetBytes, 'x'));
    run();
    // On failure, shows the line before the last.
    EXPECT_TRUE(logged(c.line)) << logLines()[logLines().size() - 2];
    EXPECT_LE(packetNumbers().size(), c.mostPackets);
    EXPECT_FALSE(storedExists("A.PTM"));
    EXPECT_TRUE(app.locationError);
    EXPECT_EQ(app.locationError.reason(), c.line);
  }
}

TEST_F(SessionTransfer, DutchTexts) {
  // NL switches the log, the row texts and the closing line to Dutch.
  app.settings.language = "NL";
  clock();
  listing({"A.PTM", "B.PTM"});
  file("a,b\r\n");
  // The first line of "no field" has no field, so B.PTM is not saved and its row reads Mislukt.
  file("no field");
  run();
  EXPECT_TRUE(logged("Connect via LAN met IPnummer 127.0.0.1 met Brug"));
  EXPECT_TRUE(logged("Tijd ontvangen van Datalogger: 10:30:05"));
  EXPECT_TRUE(logged("Bestanden opvragen met masker: \\vrq_data\\*.PTM"));
  EXPECT_TRUE(logged("Lijst met 2 bestanden opgehaald!"));
  EXPECT_TRUE(logged("Ophalen bestand A.PTM"));
  EXPECT_TRUE(logged("Bestand A.PTM opgeslagen!"));
  EXPECT_TRUE(logged("Bestand B.PTM niet opgeslagen!"));
  EXPECT_EQ(fileCell(2, 2), "Mislukt");
  EXPECT_TRUE(logged("Einde ontvangst"));
}

}  // namespace
}  // namespace vz::test
