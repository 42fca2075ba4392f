/*
 * Drives the clock phase of a session run for location 1: the clock read, its retries, the
 * optional clock setting with the location's time offset, and OffsetNow on its own. Each test
 * queues the link's replies in order with link.reply and clock(), then calls run(). It checks what
 * was sent through sendsOf, the log, the location's error flag and cell 8.
 */
#include <gtest/gtest.h>

#include "session/SessionFixture.h"

namespace vz::test {
namespace {

class SessionClock : public SessionFixture {};

// Two NAK replies to the clock read end the session before any listing: two reads are sent, the
// location is marked "X", and the network link is closed with the closing line logged last.
TEST_F(SessionClock, TwoNaksEndTheSessionWithStatusX) {
  link.reply(ReceiveStatus::Ok, ReplyType::Nak, "NAK");
  link.reply(ReceiveStatus::Ok, ReplyType::Nak, "NAK");
  run();
  EXPECT_EQ(app.nakCount, 2);
  EXPECT_TRUE(app.locationError);
  EXPECT_EQ(locCell(8), "X");
  EXPECT_TRUE(logged("No response on receive time from Datalogger!"));
  EXPECT_TRUE(sendsOf(LoggerCommand::List).empty());
  EXPECT_EQ(sendsOf(LoggerCommand::ClockRead).size(), 2u);
  EXPECT_EQ(logLines().back(), "Closing line");
  EXPECT_EQ(link.count("closeNetwork"), 1);
}

// A time found in the reply is cut out of it, so "Time 10:31:07 ok" gives "10:31:07"; a reply with
// no colon leaves the time text empty and logs nothing, yet the session still moves on to the
// listing.
TEST_F(SessionClock, ReplyTextsDecideWhatTheTimeBoxShows) {
  struct Case {
    std::string reply;
    std::string shown;  // "" when the box keeps its text
  };
  for (const Case& c :
       {Case{"Time 10:31:07 ok", "10:31:07"}, Case{"1:02:03", "1:02:03"}, Case{"no colon", ""}}) {
    SCOPED_TRACE(c.reply);
    // Script and call records are cleared so each reply starts a session of its own.
    link.script.clear();
    link.calls.clear();
    app.run.texts.loggerTime = "";
    clock(c.reply);
    link.reply(ReceiveStatus::Ok, ReplyType::Listing, "0", "0");  // an empty listing
    run();
    EXPECT_EQ(app.run.texts.loggerTime, c.shown);
    EXPECT_EQ(logged("Time received from Datalogger: " + c.shown), !c.shown.empty());
    EXPECT_FALSE(app.locationError);
    EXPECT_EQ(sendsOf(LoggerCommand::List).size(), 1u)
        << "a reply without a colon still counts as the clock read";
  }
}

// A reply of only spaces is not a NAK: nakCount stays 0 and the read is sent a second time.
TEST_F(SessionClock, ABlankReplyIsTriedAgainAfterAPause) {
  link.reply(ReceiveStatus::Ok, ReplyType::Ack, "   ");
  clock();
  link.reply(ReceiveStatus::Ok, ReplyType::Listing, "0", "0");
  run();
  EXPECT_EQ(app.nakCount, 0);
  EXPECT_EQ(sendsOf(LoggerCommand::ClockRead).size(), 2u);
  EXPECT_FALSE(app.locationError);
}

// With offset -1 and a host clock of 10:05:07, the three ClockSet sends carry 0, 1 and 2 as their
// number, the date, and "09:05:7" with unpadded seconds; the log line pads them.
TEST_F(SessionClock, TimeIsSetWithTheLocationsOffset) {
  loc().setClock = YesNo::Yes;
  loc().timeOffset = -1;
  host.clock = DateTime{2026, 12, 11, 10, 5, 7, 0};
  clock();
  link.reply(ReceiveStatus::Ok, ReplyType::Ack, "OK");
  link.reply(ReceiveStatus::Ok, ReplyType::Ack, "OK");
  link.reply(ReceiveStatus::Ok, ReplyType::Ack, "OK");
  link.reply(ReceiveStatus::Ok, ReplyType::Listing, "0", "0");
  run();
  const auto sets = sendsOf(LoggerCommand::ClockSet);
  ASSERT_EQ(sets.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(sets[static_cast<size_t>(i)].number, i);
    EXPECT_EQ(sets[static_cast<size_t>(i)].text1, "11-12-2026");
    EXPECT_EQ(sets[static_cast<size_t>(i)].text2, "09:05:7");
  }
  EXPECT_TRUE(logged("Date/Time set on: 11-12-2026  09:05:07"));
  EXPECT_EQ(app.run.texts.loggerTime, "OK");
  EXPECT_FALSE(app.locationError);
}

// Each of three attempts gets an answer for number 0 and a CRC error for number 1, so six sets go
// out; the failure marks the location in error, but the listing still follows and cell 8 is not
// "X".
TEST_F(SessionClock, ThreeFailedSettingsAreLoggedAndTheSessionGoesOn) {
  loc().setClock = YesNo::Yes;
  clock();
  for (int i = 0; i < 3; ++i) {
    link.reply(ReceiveStatus::Ok, ReplyType::Ack, "OK");  // number 0 answered ...
    link.reply(ReceiveStatus::Crc, ReplyType::None, "");  // ... number 1 garbled: the attempt ends
  }
  link.reply(ReceiveStatus::Ok, ReplyType::Listing, "0", "0");
  run();
  EXPECT_EQ(sendsOf(LoggerCommand::ClockSet).size(), 6u);
  EXPECT_TRUE(logged("No response on transmit time to Datalogger!"));
  EXPECT_TRUE(app.locationError);
  EXPECT_EQ(sendsOf(LoggerCommand::List).size(), 1u);
  EXPECT_NE(locCell(8), "X");
}

TEST_F(SessionClock, OnlyTheExactWordYesSetsTheClock) {
  // None of these four spellings asks for the clock to be set.
  for (const std::string sync : {"YES", "No", "Nee", ""}) {
    SCOPED_TRACE(sync);
    loc().setClock = Choice<YesNo>::parse(sync);
    link.calls.clear();
    clock();
    link.reply(ReceiveStatus::Ok, ReplyType::Listing, "0", "0");
    run();
    EXPECT_TRUE(sendsOf(LoggerCommand::ClockSet).empty());
  }
}

TEST_F(SessionClock, OffsetNowMovesTheDateWhenTheHourLeavesTheDay) {
  struct Case {
    DateTime now;
    int16_t offset;
    DateTime expected;
  };
  // Offsets that leave the day move the date: 23:30 on 31 December plus 1 gives 00:30 on 1 January
  // of the next year, and 00:30 on 1 March minus 1 gives 23:30 on 28 February.
  const Case cases[] = {
      {{2026, 12, 11, 10, 30, 0, 0}, -1, {2026, 12, 11, 9, 30, 0, 0}},
      {{2026, 12, 11, 10, 30, 0, 0}, 0, {2026, 12, 11, 10, 30, 0, 0}},
      {{2026, 12, 31, 23, 30, 15, 0}, 1, {2027, 1, 1, 0, 30, 15, 0}},
      {{2026, 3, 1, 0, 30, 0, 0}, -1, {2026, 2, 28, 23, 30, 0, 0}},
      {{2026, 12, 11, 5, 0, 0, 0}, -12, {2026, 12, 10, 17, 0, 0, 0}},
      {{2026, 12, 11, 20, 0, 0, 0}, 13, {2026, 12, 12, 9, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    host.clock = c.now;
    loc().timeOffset = c.offset;
    DateTime t;
    ASSERT_TRUE(OffsetNow(app, 1, t));
    EXPECT_EQ(t, c.expected) << c.offset;
  }
}

// OffsetNow refuses an offset of 30 hours and writes it to the error log; in a run the clock is
// then not set and the location is in error, but the listing is still requested.
TEST_F(SessionClock, AnOffsetOfADayOrMoreIsRefusedAndTheClockLeftAlone) {
  loc().setClock = YesNo::Yes;
  loc().timeOffset = 30;
  DateTime t;
  EXPECT_FALSE(OffsetNow(app, 1, t));
  EXPECT_NE(errorLog().find("Wrong Timeoffset: 30"), std::string::npos);

  clock();
  link.reply(ReceiveStatus::Ok, ReplyType::Listing, "0", "0");
  run();
  EXPECT_TRUE(sendsOf(LoggerCommand::ClockSet).empty());
  EXPECT_TRUE(app.locationError);
  EXPECT_EQ(sendsOf(LoggerCommand::List).size(), 1u);
}

// With autoMode false, a refused offset, here -40, is also shown in a box.
TEST_F(SessionClock, OffsetMessageIsShownOnlyInteractively) {
  app.autoMode = false;
  loc().timeOffset = -40;
  DateTime t;
  EXPECT_FALSE(OffsetNow(app, 1, t));
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "Wrong Timeoffset: -40");
}

}  // namespace
}  // namespace vz::test
