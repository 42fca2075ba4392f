/*
 * Covers how a session ends: remote deletion after each download, a link lost in each phase, a
 * stop in the middle of a file, closing after a failed connect, folder creation and the counts
 * passed to the report. Tests queue link replies, in the order the session consumes them, with the
 * fixture's clock, listing and file helpers, then call run(). Each test checks sends, log lines,
 * stored files and the location's cells. The link and log state persist across loop cases, so
 * looping tests reset them first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "session/SessionFixture.h"

namespace vz::test {
namespace {

class SessionClosing : public SessionFixture {
 public:
  // Ten empty replies stand for a whole second without an answer in the deletion wait.
  void noReplyForASecond() {
    for (int i = 0; i < 10; ++i) link.reply(ReceiveStatus::Ok, ReplyType::None, "");
  }
};

// The host clock's day is 11 December, so "BT1211.PTM" is kept, as are the ".event", ".bak" and
// ".Org" names, while lower-case "bt1211.PTM" is not spared. Every listed file is still fetched,
// which is why cell 5 shows 9.
TEST_F(SessionClosing, RemoteDeletionSparesTodaysBtFileAndEventBackupAndOriginals) {
  loc().deleteOnLogger = Choice<YesNo>::parse("ja");
  clock();
  const std::vector<std::string> names = {"D1210.PTM", "BT1211.PTM", "x.event",   "D1209.bak", "A.Org",
                                          "D1208.PTM", "D1207.PTM",  "D1206.PTM", "bt1211.PTM"};
  listing(names);
  file(trend("12", "10-12-26"));
  // An Ack reply after a delete counts as deleted.
  link.reply(ReceiveStatus::Ok, ReplyType::Ack, "ACK");  // deleted
  for (int i = 0; i < 4; ++i) file("a,b\r\n");
  file("a,b\r\n");
  noReplyForASecond();  // D1208: no answer within a second
  file("a,b\r\n");
  for (int i = 0; i < 9; ++i) link.reply(ReceiveStatus::Ok, ReplyType::None, "");
  link.reply(ReceiveStatus::Ok, ReplyType::File,
             "");  // D1207: type 11, the last answer of the second, counts as deleted
  file("a,b\r\n");
  link.reply(ReceiveStatus::Ok, ReplyType::Listing,
             "ACK");  // D1206: "ACK" ends the wait but another type is no deletion
  file("a,b\r\n");
  // An Ack with empty text counts too, so bt1211.PTM is deleted.
  link.reply(ReceiveStatus::Ok, ReplyType::Ack, "");
  run();
  std::vector<std::string> deleted;
  for (const auto& c : sendsOf(LoggerCommand::Delete)) deleted.push_back(c.text1);
  EXPECT_EQ(deleted,
            (std::vector<std::string>{"D1210.PTM", "D1208.PTM", "D1207.PTM", "D1206.PTM", "bt1211.PTM"}));
  EXPECT_TRUE(logged("Files D1210.PTM remote deleted!"));
  EXPECT_TRUE(logged("Files D1208.PTM remote delete failed!"));
  EXPECT_TRUE(logged("Files D1207.PTM remote deleted!"));
  EXPECT_TRUE(logged("Files D1206.PTM remote delete failed!"));
  EXPECT_TRUE(logged("Files bt1211.PTM remote deleted!"));
  EXPECT_EQ(locCell(5), "9");
  EXPECT_FALSE(app.locationError);
  // The session read no reply beyond those queued, so each wait used exactly its share of the
  // script.
  EXPECT_EQ(link.receivesBeyondScript, 0);
}

// On 12 December the name BT1211 no longer stands for today and is deleted like any other file.
TEST_F(SessionClosing, TodaysBtNameIsDeletedOnAnotherDay) {
  host.clock = DateTime{2026, 12, 12, 9, 0, 0, 0};
  loc().deleteOnLogger = YesNo::Yes;
  clock();
  listing({"BT1211.PTM"});
  file("a,b\r\n");
  link.reply(ReceiveStatus::Ok, ReplyType::Ack, "ACK");
  run();
  ASSERT_EQ(sendsOf(LoggerCommand::Delete).size(), 1u);
  EXPECT_EQ(sendsOf(LoggerCommand::Delete)[0].text1, "BT1211.PTM");
}

TEST_F(SessionClosing, ARefusedDeleteCommandIsLoggedAndTheSessionGoesOn) {
  loc().deleteOnLogger = Choice<YesNo>::parse("YES");
  app.settings.language = "NL";
  clock();
  listing({"A.PTM", "B.PTM"});
  file("a,b\r\n");
  // The next send fails, here A.PTM's delete; the failure is logged and B.PTM is still fetched and
  // deleted.
  link.failSend();
  file("c,d\r\n");
  link.reply(ReceiveStatus::Ok, ReplyType::Ack, "ACK");
  run();
  EXPECT_TRUE(logged("Bestand A.PTM niet remote verwijderd!"));
  EXPECT_TRUE(logged("Bestand B.PTM remote verwijderd!"));
  EXPECT_EQ(locCell(5), "2");
}

// Where the link goes, the session reports it once, fails the location and closes.
TEST_F(SessionClosing, LinkLostInEachPhase) {
  // Each case scripts the session up to one phase and drops the link there; opens is how many file
  // opens must have been sent before the loss.
  struct Case {
    const char* phase;
    std::function<void(SessionClosing&)> script;
    size_t opens;
  };
  const Case cases[] = {
      {"clock read", [](SessionClosing& t) { t.link.drop(); }, 0},
      {"list request",
       [](SessionClosing& t) {
         t.clock();
         t.link.drop();
       },
       0},
      {"list packets",
       [](SessionClosing& t) {
         t.clock();
         t.link.reply(ReceiveStatus::Ok, ReplyType::Listing, "20", "2");
         t.link.reply(ReceiveStatus::Ok, ReplyType::Listing, "A.PTM\r\n");
         t.link.drop();
       },
       0},
      {"file open",
       [](SessionClosing& t) {
         t.clock();
         t.listing({"A.PTM"});
         t.link.failSend();
         t.link.drop();
       },
       1},
      {"file header",
       [](SessionClosing& t) {
         t.clock();
         t.listing({"A.PTM"});
         t.link.failSend(true);  // the open goes out ...
         t.link.drop();          // ... and the line is gone before the header
       },
       1},
      {"file packets",
       [](SessionClosing& t) {
         t.clock();
         t.listing({"A.PTM"});
         t.link.reply(ReceiveStatus::Ok, ReplyType::File, "100", "3");
         t.link.reply(ReceiveStatus::Ok, ReplyType::File, "a,b\r\n");
         t.link.drop();
       },
       1},
      {"remote delete",
       [](SessionClosing& t) {
         t.loc().deleteOnLogger = Choice<YesNo>::parse("YES");
         t.clock();
         t.listing({"A.PTM", "B.PTM"});
         t.file("a,b\r\n");
         t.link.drop();
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    link.script.clear();
    link.calls.clear();
    link.connected = true;
    app.locationError = false;
    // Clearing the delete setting per case leaves only the remote delete case asking for deletion.
    loc().deleteOnLogger = Choice<YesNo>::parse("");
    c.script(*this);
    run();
    int lost = 0;
    for (const auto& l : logLines()) lost += l == "Connection closed by logger";
    EXPECT_EQ(lost, 1);
    EXPECT_TRUE(app.locationError);
    EXPECT_EQ(logLines().back(), "Closing line");
    EXPECT_EQ(link.count("closeNetwork"), 2) << "by the loss, and again by the closing";
    EXPECT_EQ(sendsOf(LoggerCommand::Open).size(), c.opens);
    // Every phase leaves the same step code, 14.
    EXPECT_EQ(app.stepCode, 14);
  }
}

// A lost modem link in interactive mode shows one box and is hung up twice, once for the loss and
// once by the closing.
TEST_F(SessionClosing, LostModemLinkIsShownAndHungUpInteractively) {
  app.autoMode = false;
  loc().linkType = LinkType::GsmDigital;
  loc().phoneNumber = "0612345678";
  clock();
  link.drop();
  run();
  ASSERT_EQ(host.boxTexts(), (std::vector<std::string>{"Verbinding verbroken!"}));
  EXPECT_EQ(link.count("hangUp"), 2);
}

TEST_F(SessionClosing, StopDuringAFileFinishesItAndCloses) {
  clock();
  listing({"A.PTM", "B.PTM"});
  file("a,b\r\n");
  file("c,d\r\n");
  // Clearing busy as soon as a file open has gone out stops the run: A.PTM is still finished and
  // stored with its data and a further line end, and B.PTM is never opened.
  host.onProcessEvents = [this] {
    if (!link.sends().empty() && link.sends().back().command == code(LoggerCommand::Open))
      app.run.busy = false;
  };
  run();
  EXPECT_EQ(sendsOf(LoggerCommand::Open).size(), 1u);
  EXPECT_EQ(stored("A.PTM"), "a,b\r\n\r\n");
  EXPECT_FALSE(storedExists("B.PTM"));
  EXPECT_EQ(logLines().back(), "Closing line");
  EXPECT_FALSE(app.locationError);
}

TEST_F(SessionClosing, FailedConnectStillClosesByTheConnectionType) {
  struct Case {
    std::string type;
    std::string closeOp;
  };
  // Modem types fail on a busy line and the others on a missing port; each is still closed by the
  // call that fits its type, and no clock read is sent.
  for (const Case& c : {Case{"0", "hangUp"}, Case{"2", "hangUp"}, Case{"4", "hangUp"},
                        Case{"1", "closeSerial"}, Case{"3", "closeNetwork"}}) {
    SCOPED_TRACE(c.type);
    loc().linkType = Choice<LinkType>::parse(c.type);
    link.calls.clear();
    link.dialStatus = DialStatus::Busy;
    link.openStatus = OpenStatus::NotFound;
    run();
    EXPECT_EQ(locCell(8), "X");
    EXPECT_TRUE(app.locationError);
    EXPECT_EQ(link.count(c.closeOp), 1);
    EXPECT_EQ(logLines().back(), "Closing line");
    EXPECT_TRUE(sendsOf(LoggerCommand::ClockRead).empty());
  }
}

TEST_F(SessionClosing, AFolderThatCannotBeMadeStopsBeforeConnecting) {
  // A plain file where the location folder should be keeps the folder from being made, so no
  // connection is opened, yet the closing still closes the network link once.
  writeBytes(dir.file("data/brug"), "a file where the folder should be");
  clock();
  run();
  EXPECT_EQ(locCell(8), "X");
  EXPECT_TRUE(app.locationError);
  EXPECT_NE(errorLog().find("FrmComm.StartConnect  " + dir.file("data/brug/") + " not found!"),
            std::string::npos);
  EXPECT_EQ(link.count("openNetwork"), 0);
  EXPECT_EQ(logLines().back(), "Closing line");
  EXPECT_EQ(link.count("closeNetwork"), 1);
}

TEST_F(SessionClosing, TheSessionLogFolderIsMadeWhenMissing) {
  // With the data folder gone, the session log folder is made again, and the subfolder's
  // backslashes become path separators under data.
  std::filesystem::remove_all(dir.file("data"));
  loc().subfolder = "a\\b\\";
  clock();
  link.reply(ReceiveStatus::Ok, ReplyType::Listing, "0", "0");
  run();
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("data/SesLog")));
  EXPECT_EQ(app.locationFolder, dir.file("data/a/b/"));
  EXPECT_FALSE(app.locationError);
}

TEST_F(SessionClosing, ACountersAndTotalsReachTheReport) {
  clock();
  listing({"A.PTM", "B.PTM"});
  file("a,b\r\n");
  // A file whose data has no field counts as failed; the other counts as stored.
  file("no field");
  run();
  EXPECT_EQ(app.filesTotal, 2);
  EXPECT_EQ(app.filesOk, 1);
  EXPECT_EQ(app.filesFailed, 1);
}

TEST_F(SessionClosing, AnEarlierSessionsCountsDoNotStandForAFailedOne) {
  // Counts left from an earlier session at this location must not be reported when this connect
  // fails.
  app.run.tally(1).files = 7;
  app.run.tally(1).stored = 7;
  link.openStatus = OpenStatus::NotFound;
  run();
  EXPECT_EQ(app.filesTotal, 0);
  EXPECT_EQ(app.filesOk, 0);
}

TEST_F(SessionClosing, AnUnforeseenFailureIsLoggedWithItsStepCode) {
  // Location 2 has settings but no row in the list, which makes the session fail outside its
  // planned paths.
  app.location(2) = loc();
  app.locationCount = 2;          // a location without a row in the list
  app.locationFolder = folder();  // an earlier location's folder must not get this one's log
  StartConnect(app, 2);
  // The log file must not be written into the earlier location's folder.
  EXPECT_FALSE(std::filesystem::exists(folder() + "ZAZEZADA.012"));
  // The error is logged with step code 0, and the start, close and toolbar controls come back
  // while the progress bar is hidden.
  EXPECT_NE(errorLog().find("FrmComm.StartConnect Code:0:  "), std::string::npos);
  EXPECT_TRUE(app.locationError);
  EXPECT_TRUE(app.run.startAllowed);
  EXPECT_TRUE(app.run.closeAllowed);
  EXPECT_TRUE(app.run.toolbarAllowed);
  EXPECT_FALSE(app.run.progress.visible);
  EXPECT_EQ(link.count("closeNetwork"), 1);
}

// The file phase's start is kept in whole seconds: a session shorter than that rounding
// is not one that ran past midnight.
TEST(SessionConnectionTime, AShortSessionIsNeverTakenForOneThatPassedMidnight) {
  // SessionFixture is a gtest test class, so an empty TestBody lets the test build a fresh fixture
  // for each start time.
  struct Once : SessionFixture {
    void TestBody() override {}
  };
  // For start times from 0 to 900 ms into the second, the total time must read under ten seconds,
  // never a wrapped-around day.
  for (int ms = 0; ms < 1000; ms += 100) {
    SCOPED_TRACE(ms);
    Once s;
    s.host.clock = DateTime{2026, 12, 11, 10, 30, 0, ms};
    s.clock();
    s.listing({});
    s.run();
    EXPECT_EQ(s.app.run.texts.totalTime.rfind("00:00:0", 0), 0u) << s.app.run.texts.totalTime;
  }
}

}  // namespace
}  // namespace vz::test
