/*
 * Tests how a session asks a logger for its list of files and turns the answer into rows. Each
 * test scripts the logger's replies on the fixture's link in the order the session asks for them:
 * the time reply first, then a listing header with its packets, then any files. It then calls
 * run() and checks the rows, log lines, tally cells, commands sent and the location's error flag.
 * The cases cover how the mask is chosen, event files in a service run, the whole-year list, and
 * the bounds on a list's size, time and packet errors.
 */
#include <gtest/gtest.h>

#include "session/SessionFixture.h"

namespace vz::test {
namespace {

// Adds helpers that script plain files after a listing and read back the names the session put in
// its rows.
class SessionFileList : public SessionFixture {
 protected:
  // Every listed file answered with the same small text file.
  void plainFiles(int count) {
    // Every file gets the same five-byte content, so the listed names alone decide the rows. Call
    // this once per name that is expected to be fetched.
    for (int i = 0; i < count; ++i) file("a,b\r\n");
  }
  std::vector<std::string> rowNames() {
    std::vector<std::string> out;
    // Collects the listed name of each row of the current run, in row order, so a test can compare
    // the whole list at once.
    for (const auto& r : app.run.current.files) out.push_back(r.listed);
    return out;
  }
};

TEST_F(SessionFileList, LinesSplitOverPacketsAreJoinedAndSpoolerFilesLeftOut) {
  // Answers the session's time request, which comes before the listing in every session here.
  clock();
  // Packets of 8: "ABC.PTM\r" | "\nSPOOLER" | ".X\r\nDEF." | "PTM\r\nGHI" ; the last line has no end.
  std::string content = "ABC.PTM\r\nSPOOLER.X\r\nDEF.PTM\r\nGHI";
  // The content is 32 bytes; in packets of 8 that gives a header announcing 4 packets, four data
  // packets and an empty closing one. The names break across packet ends, so the rows must come
  // from the joined text, not from single packets.
  transfer(ReplyType::Listing, content, 8);
  // Only two files are scripted: SPOOLER.X is left out and the unended GHI is no row, so only
  // ABC.PTM and DEF.PTM are opened.
  plainFiles(2);
  run();
  EXPECT_EQ(rowNames(), (std::vector<std::string>{"ABC.PTM", "DEF.PTM"}));
  // With no file extension set on the location, the session sends this mask.
  EXPECT_TRUE(logged("Files calls with format: \\vrq_data\\*.PTM"));
  EXPECT_TRUE(logged("List with 2 files received!"));
  EXPECT_TRUE(logged("Files saved on " + folder()));
  // Column 4 of the location's tally counts listed files and column 5 stored files: two of each
  // here.
  EXPECT_EQ(locCell(4), "2");
  EXPECT_EQ(locCell(5), "2");
  EXPECT_FALSE(app.locationError);
  EXPECT_EQ(app.run.texts.fileType, "PTM");
}

TEST_F(SessionFileList, MaskFollowsTheLocationUnlessTypedOrGiven) {
  // One row per way the mask is chosen. It holds the location's extension, whether the operator
  // typed a mask, the typed mask and a directory mask given as a parameter. It also holds what the
  // session must send, leave as file path and leave as file type.
  struct Case {
    std::string ext;
    bool typed;
    std::string typedMask;
    std::string dirMask;
    std::string sentMask;
    std::string filePath;
    std::string type;
  };
  // No extension gives the PTM default, and an extension replaces it. A typed mask is sent as
  // typed, with the type taken from the extension. A given directory mask is sent in place of
  // either; its folder part, or nothing when it has none, becomes the path, and the file type is
  // left untouched ("keep").
  const Case cases[] = {
      {"", false, "", "", "\\vrq_data\\*.PTM", "", "PTM"},
      {"DAT", false, "", "", "\\vrq_data\\*.DAT", "", "DAT"},
      {"DAT", true, "\\X\\D04*.bak", "", "\\X\\D04*.bak", "\\X\\", "DAT"},
      {"DAT", false, "", "\\VRQ_Data\\D04*.bak", "\\VRQ_Data\\D04*.bak", "\\VRQ_Data\\", "keep"},
      {"DAT", false, "", "D04*.bak", "D04*.bak", "", "keep"},
  };
  for (const Case& c : cases) {
    // The sent mask names the failing row in the gtest output.
    SCOPED_TRACE(c.sentMask);
    loc().fileExtension = c.ext;
    app.maskTyped = c.typed;
    app.directoryMask = c.dirMask;
    app.run.options.mask = c.typedMask;
    // Untyped rows start from "old" so the test sees the path being set. The typed row starts from
    // the typed folder, which must still be there afterwards.
    app.run.options.filePath = c.typed ? "\\X\\" : "old";
    // A type other than "keep" after the run was written by the session.
    app.run.texts.fileType = "keep";
    // Clearing the calls lets each row find exactly one List command of its own.
    link.calls.clear();
    clock();
    // An empty listing, 0 bytes in 0 packets, so nothing is fetched and the row needs no file
    // replies.
    link.reply(ReceiveStatus::Ok, ReplyType::Listing, "0", "0");
    run();
    ASSERT_EQ(sendsOf(LoggerCommand::List).size(), 1u);
    EXPECT_EQ(sendsOf(LoggerCommand::List)[0].text1, c.sentMask);
    EXPECT_EQ(app.run.options.filePath, c.filePath);
    EXPECT_EQ(app.run.texts.fileType, c.type);
  }
}

TEST_F(SessionFileList, AnEmptyListingFetchesOnlyTheEventFilesOfAServiceRun) {
  // Service mode is what brings in the event files when the listing is empty.
  app.serviceMode = true;
  clock();
  link.reply(ReceiveStatus::Ok, ReplyType::Listing, "0", "0");
  // These two files answer the opens of EVENT.FIL and then EVENT.LOG, in that order.
  file("logger event 1\r\nlogger event 2\r\n");
  file("x,y,MONITOR,z\r\nrow\r\n");  // an event log is never a data file
  run();
  EXPECT_TRUE(logged("No files found, only Event Files receiving!"));
  EXPECT_TRUE(logged("List with 0 files received!")) << "the event rows come after the count";
  EXPECT_EQ(rowNames(), (std::vector<std::string>{"EVENT.FIL", "EVENT.LOG"}));
  const auto opens = sendsOf(LoggerCommand::Open);
  ASSERT_EQ(opens.size(), 2u);
  EXPECT_EQ(opens[0].text1, "\\VRQ\\EVENT.FIL");
  EXPECT_EQ(opens[1].text1, "\\VRQ\\EVENT.LOG");
  // Each event file is stored under a name ending in the location code 012, with CR LF added after
  // its own closing CR LF.
  EXPECT_EQ(stored("EVENT.012"), "logger event 1\r\nlogger event 2\r\n\r\n");
  EXPECT_EQ(stored("EVENTLOG.012"), "x,y,MONITOR,z\r\nrow\r\n\r\n");
  EXPECT_EQ(fileCell(1, 2), "EVENT.012");
  EXPECT_EQ(fileCell(2, 2), "EVENTLOG.012");
  EXPECT_EQ(locCell(4), "2");
  EXPECT_EQ(locCell(5), "2");
}

TEST_F(SessionFileList, ServiceRunWithAMaskParameterAddsNoEventFiles) {
  app.serviceMode = true;
  // A directory mask given as a parameter keeps the event files out even in service mode, so the
  // only row is the listed file.
  app.directoryMask = "\\vrq_data\\D*.PTM";
  clock();
  listing({"D1210.PTM"});
  file("a,b\r\n");
  run();
  EXPECT_EQ(rowNames(), (std::vector<std::string>{"D1210.PTM"}));
}

TEST_F(SessionFileList, WholeYearListAsksTheLoggerForNoList) {
  loc().fileExtension = "DAT";
  // A whole-year run builds the list itself: 372 names, 12 times 31, with the 31st D0131.DAT and
  // the last D1231.DAT.
  app.run.options.wholeYear = true;
  app.run.busy = false;  // stops after the first file: the list is what is looked at
  clock();
  file("a,b\r\n");
  run();
  const auto names = rowNames();
  ASSERT_EQ(names.size(), 372u);
  EXPECT_EQ(names.front(), "D0101.DAT");
  EXPECT_EQ(names[30], "D0131.DAT");
  EXPECT_EQ(names.back(), "D1231.DAT");
  // No List command is sent and no mask line is logged, so the names never come from the logger.
  EXPECT_TRUE(sendsOf(LoggerCommand::List).empty());
  for (const auto& line : logLines())
    EXPECT_EQ(line.rfind("Files calls with format: ", 0), std::string::npos);
  EXPECT_EQ(locCell(4), "372");
  // Only D0101.DAT is opened because busy was cleared, yet the tally still counts all 372 listed
  // names.
  EXPECT_EQ(sendsOf(LoggerCommand::Open).size(), 1u);
  EXPECT_EQ(sendsOf(LoggerCommand::Open)[0].text1, "D0101.DAT");
}

TEST_F(SessionFileList, NoListHeaderAfterFourAttemptsFailsTheLocation) {
  clock();
  // Four garbled replies answer the first List and each repeat, so List is sent four times in all.
  for (int i = 0; i < 4; ++i) link.reply(ReceiveStatus::Crc, ReplyType::None, "");
  run();
  EXPECT_EQ(sendsOf(LoggerCommand::List).size(), 4u);
  EXPECT_TRUE(logged("No replay from logger receiving list of files"));
  EXPECT_TRUE(app.locationError);
  // Even after giving up, the session ends through its closing step.
  EXPECT_EQ(logLines().back(), "Closing line");
}

TEST_F(SessionFileList, RefusedListPacketsAreAskedAgainThenFailTheLocation) {
  clock();
  link.reply(ReceiveStatus::Ok, ReplyType::Listing, "40", "3");  // three packets and the closing one
  // Packet 1 arrives with a name; every later request, for packet 2, is refused.
  link.reply(ReceiveStatus::Ok, ReplyType::Listing, "A.PTM\r\n");
  // Four refusals in a row make the packet numbers sent read 1, 2, 2, 2, 2.
  for (int i = 0; i < 4; ++i) link.reply(ReceiveStatus::Ok, ReplyType::Nak, "NAK", "RANGE");
  run();
  std::vector<int32_t> numbers;
  for (const auto& c : sendsOf(LoggerCommand::Packet)) numbers.push_back(c.number);
  EXPECT_EQ(numbers, (std::vector<int32_t>{1, 2, 2, 2, 2}));
  int naks = 0;
  for (const auto& l : logLines()) naks += l == "Nack from logger received";
  // Counts exact matches of the Nack line; three are expected for the four refusals.
  EXPECT_EQ(naks, 3);
  // Nothing is opened from a list that did not arrive whole.
  EXPECT_TRUE(sendsOf(LoggerCommand::Open).empty());
  // The list is not whole: the location must not read as a success.
  EXPECT_TRUE(app.locationError);
}

TEST_F(SessionFileList, AListPacketThatNeverArrivedIsReported) {
  clock();
  // The header announces 20 bytes in 2 packets.
  link.reply(ReceiveStatus::Ok, ReplyType::Listing, "20", "2");
  link.reply(ReceiveStatus::Crc, ReplyType::None, "");  // packet 1 garbled: it is not asked again
  // Packet 2 carries the only name, and the empty reply after it closes the list.
  link.reply(ReceiveStatus::Ok, ReplyType::Listing, "B.PTM\r\n");
  link.reply(ReceiveStatus::Ok, ReplyType::Listing, "");
  file("a,b\r\n");
  run();
  EXPECT_EQ(rowNames(), (std::vector<std::string>{"B.PTM"}));
  EXPECT_TRUE(logged("List of files not complete!"));
  EXPECT_TRUE(app.locationError);
  EXPECT_EQ(fileCell(1, 3), "V") << "what was listed is still fetched";
}

TEST_F(SessionFileList, AListBeyondTenThousandFilesFailsTheLocationWithoutFetchingAny) {
  struct Case {
    std::string size, count;  // the header; empty: a real listing of 10001 names
    std::string line;
  };
  const std::string tooLong = "List of files too long (more than 10000 files), no file fetched!";
  const std::string tooLarge = "List of files too large (more than 160000 bytes), no file fetched!";
  // Four ways past the bounds: a real listing of 10001 names, 2147483647 bytes, a count of
  // 2147483647 with only 10 bytes (reported as too long, so the count alone is held against
  // 10000), and 160001 bytes, one over 160000.
  for (const Case& c : {Case{"", "", tooLong}, Case{"2147483647", "1", tooLarge},
                        Case{"10", "2147483647", tooLong}, Case{"160001", "1", tooLarge}}) {
    SCOPED_TRACE(c.size + "/" + c.count);
    // Each case starts from an empty script, call list, error flag and log.
    nextCase();
    clock();
    if (c.size.empty()) {
      std::vector<std::string> names;
      // The names run from F100000.PTM to F110000.PTM, 13 bytes each with CR LF: 13 × 10001 =
      // 130013 bytes in 127 packets of 1024. That is under 160000, so only the name count is over.
      for (int i = 0; i < 10001; ++i) names.push_back("F" + std::to_string(100000 + i) + ".PTM");
      listing(names, 1024);
    } else {
      link.reply(ReceiveStatus::Ok, ReplyType::Listing, c.size, c.count);
    }
    run();
    EXPECT_TRUE(logged(c.line));
    EXPECT_TRUE(app.locationError);
    // Nothing is kept from a refused list: no rows, no open, no delete.
    EXPECT_EQ(static_cast<int>(app.run.current.files.size()), 0);
    EXPECT_TRUE(sendsOf(LoggerCommand::Open).empty());
    EXPECT_TRUE(sendsOf(LoggerCommand::Delete).empty());
  }
}

// A list that trickles in, or drags on, or brings more than it announced, holds the run
// no longer than a real list could take; nothing of it is fetched.
TEST_F(SessionFileList, AListBoundByTimeAndSizeFailsTheLocationWithItsReason) {
  struct Case {
    const char* what;
    size_t size;         // bytes the header announces
    size_t packetBytes;  // bytes per packet, each packet after the reply wait
    std::string extra;   // more bytes than announced, in a last packet
    std::string line;
  };
  // At one byte a packet the list brings about 300 bytes a minute, under the floor of 6000. At 30
  // bytes every 0.2 s it brings 9000 a minute, above the floor, but 150000 bytes would need 1000
  // seconds. Two packets of 13 followed by a 7-byte extra packet deliver 33 bytes against the 26
  // announced.
  const Case cases[] = {
      {"one byte a packet", 2000, 1, "",
       "List of files: 299 bytes in a minute, less than 6000, no file fetched!"},
      {"above the floor, too long in all", 150000, 30, "",
       "List of files not received within 600 seconds, no file fetched!"},
      {"more than announced", 26, 13, "X.PTM\r\n",
       "List of files larger than the 26 bytes announced, no file fetched!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    clock();
    // Ceiling division: 150000 / 30 = 5000 packets, 2000 / 1 = 2000 and 26 / 13 = 2.
    const size_t packets = (c.size + c.packetBytes - 1) / c.packetBytes;
    // The header counts the extra packet too, so the third case announces 26 bytes in 3 packets.
    link.reply(ReceiveStatus::Ok, ReplyType::Listing, std::to_string(c.size),
               std::to_string(packets + (c.extra.empty() ? 0 : 1)));
    for (size_t n = 0; n < packets; ++n)
      link.reply(ReceiveStatus::Ok, ReplyType::Listing, std::string(c.packetBytes, 'A'));
    if (!c.extra.empty()) link.reply(ReceiveStatus::Ok, ReplyType::Listing, c.extra);
    link.reply(ReceiveStatus::Ok, ReplyType::Listing, "");
    run();
    EXPECT_TRUE(logged(c.line)) << logLines().back();
    EXPECT_TRUE(app.locationError);
    // The location's reason is the same text as the logged line.
    EXPECT_EQ(app.locationError.reason(), c.line);
    EXPECT_TRUE(app.run.current.files.empty());
    EXPECT_TRUE(sendsOf(LoggerCommand::Open).empty());
  }
}

TEST_F(SessionFileList, AListPacketWithTheWrongNumberIsAskedAgain) {
  clock();
  // 14 bytes announced in 2 packets of 7.
  link.reply(ReceiveStatus::Ok, ReplyType::Listing, "14", "2");
  link.reply(ReceiveStatus::Ok, ReplyType::Listing, "A.PTM\r\n");  // packet 1 of 7 bytes
  link.reply(
      LoggerReply{ReceiveStatus::Ok, ReplyType::Listing, 1, "A.PTM\r\n", "2"});  // asked for 2, got 1 again
  // The repeated request gets packet 2, so the list reads A.PTM, B.PTM with no second A.PTM.
  link.reply(ReceiveStatus::Ok, ReplyType::Listing, "B.PTM\r\n");
  link.reply(ReceiveStatus::Ok, ReplyType::Listing, "");
  plainFiles(2);
  run();
  EXPECT_EQ(rowNames(), (std::vector<std::string>{"A.PTM", "B.PTM"}));
  EXPECT_FALSE(app.locationError);
}

}  // namespace
}  // namespace vz::test
