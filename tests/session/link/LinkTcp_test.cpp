// The link against the simulator over TCP: every command, the faults, a dropped line.
#include <gtest/gtest.h>

#include <asio.hpp>
#include <chrono>
#include <filesystem>
#include <thread>

#include "LinkFixture.h"
#include "base/TimeText.h"
#include "session/link/AsioLoggerLink.h"
#include "support/SimulatorProcess.h"

namespace vz::test {
namespace {

// Exercises the TCP link against the logger simulator: clock read and set, listings, file fetches,
// refusals, deletion, each injected fault, late replies, lost connections, open statuses and the
// readable frame texts. Most tests configure the simulator for logger "north" with optional
// faults, start it on an OS-chosen loopback port, and open the shared link to it. They then drive
// it through the exchange and fetch helpers, which pair a command with its reply or loop over a
// whole file. A few tests bypass the link and use a raw socket with the frame encoder and decoder,
// to reach behaviour the link itself would never send.
class LinkTcp : public ::testing::Test {
 protected:
  void startSim(nlohmann::json logger) {
    // Port 0 lets the OS pick a free port; tcpPort("north") reports the one it chose.
    logger["tcp"] = "127.0.0.1:0";
    sim = std::make_unique<SimulatorProcess>(nlohmann::json{{"loggers", {logger}}});
    ASSERT_TRUE(sim->running()) << sim->error();
  }
  void open() {
    link.setOptions(LinkOptions{});
    // The two open checks are ASSERTs, so a failed open ends the calling test at once instead of
    // running exchanges on a closed link.
    ASSERT_EQ(link.openNetwork("127.0.0.1", std::to_string(sim->tcpPort("north")), 2, 15.0),
              OpenStatus::Open);
    ASSERT_TRUE(link.networkConnected());
  }

  LoggerRoot root;
  FakeHost host;
  AsioLoggerLink link{host};
  std::unique_ptr<SimulatorProcess> sim;
};

TEST_F(LinkTcp, ReadsAndSetsTheRunningClock) {
  auto cfg = loggerConfig("north", root.path());
  cfg["clock_offset_s"] = 7200;
  startSim(cfg);
  open();

  // Turns "HH:MM:SS" into seconds since midnight, for example "09:05:07" gives 9×3600 + 5×60 + 7 =
  // 32707.
  auto secondsOf = [](const std::string& hhmmss) {
    return std::stoi(hhmmss.substr(0, 2)) * 3600 + std::stoi(hhmmss.substr(3, 2)) * 60 +
           std::stoi(hhmmss.substr(6, 2));
  };
  // Compares two times of day modulo one day with a 3 s tolerance. For example, 86399 against 1
  // gives d = 86398, and the shorter way round is 2, so the two count as near. The modulo also
  // folds a sum past midnight, such as the PC time plus the 7200 s offset, back into range.
  auto near = [&](int a, int b) {
    const int d = std::abs(a - b) % 86400;
    return std::min(d, 86400 - d) <= 3;
  };
  const DateTime pc = systemNow();
  LoggerReply r = exchange(link, LoggerCommand::ClockRead);
  ASSERT_EQ(r.status, ReceiveStatus::Ok);
  EXPECT_EQ(r.type, ReplyType::Ack);
  ASSERT_EQ(r.data.size(), 8u) << r.data;
  // The simulator's clock runs 7200 s ahead of the PC, as set by clock_offset_s above.
  EXPECT_TRUE(near(secondsOf(r.data), static_cast<int>(pc.secondsSinceMidnight()) + 7200)) << r.data;

  // Propose, confirm, set: the three steps the program sends.
  const DateTime target = pc.addDays(-400);
  const std::string date = formatDdMmYyyy(target);
  // The proposal step echoes the time normalised: "09:05:7" comes back as "09:05:07".
  LoggerReply step0 = exchange(link, LoggerCommand::ClockSet, 0, date, "09:05:7");
  ASSERT_EQ(step0.status, ReceiveStatus::Ok);
  EXPECT_EQ(step0.data, "09:05:07");
  EXPECT_EQ(exchange(link, LoggerCommand::ClockSet, 1, date, "09:05:7").type, ReplyType::Ack);
  EXPECT_EQ(exchange(link, LoggerCommand::ClockSet, 2, date, "09:05:7").type, ReplyType::Ack);
  r = exchange(link, LoggerCommand::ClockRead);
  EXPECT_TRUE(near(secondsOf(r.data), 9 * 3600 + 5 * 60 + 7)) << r.data;
  // After a set, the clock reply carries the date in its count field.
  EXPECT_EQ(r.count, date);

  // A step that does not follow its proposal, and a time that is none, are refused.
  EXPECT_EQ(exchange(link, LoggerCommand::ClockSet, 2, date, "10:00:00").type, ReplyType::Nak);
  EXPECT_EQ(exchange(link, LoggerCommand::ClockSet, 0, "31-02-2026", "10:00:00").type, ReplyType::Nak);
  EXPECT_EQ(exchange(link, LoggerCommand::ClockSet, 0, date, "24:00:00").type, ReplyType::Nak);

  // The simulator records each command it receives. Entry 0 is the first ClockRead, and entry 1 is
  // the first ClockSet (command 2), logged with the raw, unnormalised time text.
  const auto cmds = sim->commands("north");
  ASSERT_GE(cmds.size(), 5u);
  EXPECT_EQ(cmds[1]["cmd"], 2);
  EXPECT_EQ(cmds[1]["number"], 0);
  EXPECT_EQ(cmds[1]["text1"], date);
  EXPECT_EQ(cmds[1]["text2"], "09:05:7");
}

TEST_F(LinkTcp, ListsByMaskAndFetchesFilesByteForByte) {
  auto cfg = loggerConfig("north", root.path());
  cfg["packet_size"] = 1024;
  startSim(cfg);
  open();

  // The mask is lower case yet matches upper-case names, so matching ignores case. A listing comes
  // in one packet, and its size field equals the text's length.
  Fetched list = fetch(link, LoggerCommand::List, "\\vrq_data\\*.ptm");
  ASSERT_TRUE(list.ok());
  EXPECT_EQ(list.headerType, ReplyType::Listing);
  EXPECT_EQ(list.data, "D1210.PTM\r\nD1211.PTM\r\nEMPTY.PTM\r\n");
  EXPECT_EQ(list.size, std::to_string(list.data.size()));
  EXPECT_EQ(list.count, "1");

  // A mask with no match is still a successful fetch with zero count and size, not a refusal.
  Fetched none = fetch(link, LoggerCommand::List, "\\VRQ_DATA\\*.XYZ");
  EXPECT_TRUE(none.ok());
  EXPECT_EQ(none.count, "0");
  EXPECT_EQ(none.size, "0");

  // 5000 bytes in packets of 1024: five data packets and the empty end packet.
  Fetched blob = fetch(link, LoggerCommand::Open, "\\VRQ_DATA\\blob.bin");
  ASSERT_TRUE(blob.ok());
  EXPECT_EQ(blob.headerType, ReplyType::File);
  EXPECT_EQ(blob.size, "5000");
  // 5000 bytes in packets of 1024 are 4 full packets plus 904 bytes. That gives a count of 5, and
  // the trailing empty end packet makes 6 received.
  EXPECT_EQ(blob.count, "5");
  EXPECT_EQ(blob.packets, 6);
  EXPECT_TRUE(blob.data == root.binary);

  // A bare name is looked up in the folder of the last listing.
  fetch(link, LoggerCommand::List, "\\VRQ_DATA\\*.*");
  Fetched small = fetch(link, LoggerCommand::Open, "d1211.ptm");
  ASSERT_TRUE(small.ok());
  EXPECT_EQ(small.count, "1");
  EXPECT_EQ(small.data, root.dir.read("VRQ_DATA/D1211.PTM"));

  // An empty file still reports one packet, and that packet carries no data.
  Fetched empty = fetch(link, LoggerCommand::Open, "\\VRQ_DATA\\EMPTY.PTM");
  EXPECT_TRUE(empty.ok());
  EXPECT_EQ(empty.size, "0");
  EXPECT_EQ(empty.count, "1");
  EXPECT_EQ(empty.data, "");

  Fetched event = fetch(link, LoggerCommand::Open, "\\VRQ\\EVENT.LOG");
  EXPECT_EQ(event.data, root.dir.read("VRQ/EVENT.LOG"));
}

TEST_F(LinkTcp, RefusesWhatItCannotDo) {
  startSim(loggerConfig("north", root.path()));
  open();
  struct Case {
    LoggerCommand cmd;
    int32_t number;
    std::string text;
  };
  // Each of these is answered with a well-formed NAK, so the receive status is Ok and only the
  // reply type signals the refusal. The cases cover a missing file, a path that climbs above the
  // root, a folder, Packet with no open file, deleting an unknown name and an unknown command
  // code.
  const std::vector<Case> refused = {
      {LoggerCommand::Open, 0, "\\VRQ_DATA\\MISSING.PTM"},
      {LoggerCommand::Open, 0, "\\VRQ_DATA\\..\\..\\etc\\passwd"},
      {LoggerCommand::Open, 0, "\\VRQ_DATA"},
      {LoggerCommand::Packet, 1, ""},  // nothing opened yet
      {LoggerCommand::Delete, 0, "NOPE.PTM"},
      {static_cast<LoggerCommand>(99), 0, ""},
  };
  for (const auto& c : refused) {
    LoggerReply r = exchange(link, c.cmd, c.number, c.text);
    EXPECT_EQ(r.status, ReceiveStatus::Ok) << c.text;
    EXPECT_EQ(r.type, ReplyType::Nak) << int(c.cmd) << " " << c.text;
    EXPECT_EQ(r.data, "NAK");
  }
  fetch(link, LoggerCommand::Open, "\\VRQ_DATA\\D1210.PTM");
  // Packet 3 lies past the end of the opened file, and packet 0 is refused because numbering
  // starts at 1.
  EXPECT_EQ(exchange(link, LoggerCommand::Packet, 3).type, ReplyType::Nak);
  EXPECT_EQ(exchange(link, LoggerCommand::Packet, 0).type, ReplyType::Nak);
}

TEST_F(LinkTcp, ARefusalStandsUntilTheNextCommand) {
  startSim(loggerConfig("north", root.path()));
  open();
  // openFile only sends the request; each receive below reads a reply without sending anything
  // new.
  ASSERT_TRUE(link.openFile("\\VRQ_DATA\\MISSING.PTM"));
  // Repeated receives keep returning the same NAK instead of timing out, until a new command
  // replaces it.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const LoggerReply r = link.receive();
    EXPECT_EQ(r.status, ReceiveStatus::Ok) << attempt;
    EXPECT_EQ(r.type, ReplyType::Nak) << attempt;
  }
  Fetched file = fetch(link, LoggerCommand::Open, "\\VRQ_DATA\\D1210.PTM");
  EXPECT_EQ(file.data, root.dir.read("VRQ_DATA/D1210.PTM"));
}

TEST_F(LinkTcp, DeleteRemovesTheFile) {
  startSim(loggerConfig("north", root.path()));
  open();
  fetch(link, LoggerCommand::List, "\\VRQ_DATA\\*.PTM");
  // A bare name resolves against the folder of the preceding listing, \VRQ_DATA. A second delete
  // of the same name is refused because the file is gone.
  LoggerReply r = exchange(link, LoggerCommand::Delete, 0, "D1210.PTM");
  EXPECT_EQ(r.type, ReplyType::Ack);
  EXPECT_EQ(r.data, "ACK");
  EXPECT_FALSE(root.dir.exists("VRQ_DATA/D1210.PTM"));
  EXPECT_TRUE(root.dir.exists("VRQ_DATA/D1211.PTM"));
  EXPECT_EQ(exchange(link, LoggerCommand::Delete, 0, "D1210.PTM").type, ReplyType::Nak);
}

TEST_F(LinkTcp, EachFaultGivesItsStatus) {
  auto cfg = loggerConfig("north", root.path());
  // Command codes: 1 ClockRead, 6 Packet, 11 Open, 12 Delete. Each fault entry fires on its
  // command and, where given, on its packet number or file. The last entry lets one asking of
  // packet 1 pass, then refuses the next two.
  cfg["faults"] = {
      {{"fault", "nak"}, {"cmd", 1}},
      {{"fault", "crc"}, {"cmd", 6}, {"number", 2}},
      {{"fault", "short"}, {"cmd", 6}, {"number", 3}},
      {{"fault", "silent"}, {"cmd", 6}, {"number", 4}},
      {{"fault", "size"}, {"cmd", 11}, {"delta", 7}, {"file", "d1211.ptm"}},
      {{"fault", "slow"}, {"cmd", 12}, {"ms", 800}},
      {{"fault", "nak"}, {"cmd", 6}, {"number", 1}, {"skip", 1}, {"times", 2}},
  };
  startSim(cfg);
  open();
  // 0.4 s is short enough that the silent packet and the 800 ms slow delete both time out.
  link.setReplyTimeout(0.4);

  LoggerReply clock = exchange(link, LoggerCommand::ClockRead);
  EXPECT_EQ(clock.type, ReplyType::Nak);
  EXPECT_EQ(clock.data, "NAK");
  EXPECT_EQ(exchange(link, LoggerCommand::ClockRead).type, ReplyType::Ack);  // "times" defaults to 1

  ASSERT_EQ(exchange(link, LoggerCommand::Open, 0, "\\VRQ_DATA\\BLOB.BIN").type, ReplyType::File);
  EXPECT_EQ(exchange(link, LoggerCommand::Packet, 1).status, ReceiveStatus::Ok);
  EXPECT_EQ(exchange(link, LoggerCommand::Packet, 2).status, ReceiveStatus::Crc);
  // A "short" reply is reported as a length error, distinct from a checksum error.
  EXPECT_EQ(exchange(link, LoggerCommand::Packet, 3).status, ReceiveStatus::Length);
  EXPECT_EQ(exchange(link, LoggerCommand::Packet, 4).status, ReceiveStatus::NoReply);
  // The same packets asked again come through: every fault hit once.
  for (int n : {2, 3, 4}) EXPECT_EQ(exchange(link, LoggerCommand::Packet, n).status, ReceiveStatus::Ok) << n;
  // skip 1, times 2: the second and third asking of packet 1 are refused.
  EXPECT_EQ(exchange(link, LoggerCommand::Packet, 1).type, ReplyType::Nak);
  EXPECT_EQ(exchange(link, LoggerCommand::Packet, 1).type, ReplyType::Nak);
  EXPECT_EQ(exchange(link, LoggerCommand::Packet, 1).type, ReplyType::File);

  LoggerReply header = exchange(link, LoggerCommand::Open, 0, "\\VRQ_DATA\\D1211.PTM");
  // The size fault adds delta 7 to the real file size announced in the header.
  EXPECT_EQ(header.data, std::to_string(root.dir.read("VRQ_DATA/D1211.PTM").size() + 7));

  // A slow reply misses a short wait; the next Receive still gets it.
  EXPECT_EQ(exchange(link, LoggerCommand::Delete, 0, "\\VRQ_DATA\\D1210.PTM").status, ReceiveStatus::NoReply);
  link.setReplyTimeout(3.0);
  // Raising the timeout and calling receive alone picks up the delayed ACK without resending the
  // delete.
  const LoggerReply late = link.receive();
  EXPECT_EQ(late.status, ReceiveStatus::Ok);
  EXPECT_EQ(late.data, "ACK");
}

TEST_F(LinkTcp, ALateReplyIsNotTakenForTheNextOne) {
  auto cfg = loggerConfig("north", root.path());
  cfg["faults"] = {{{"fault", "slow"}, {"cmd", 1}, {"ms", 500}}};
  startSim(cfg);
  open();
  // A 0.2 s wait against a 500 ms delay makes the clock read time out, and its reply arrives
  // later.
  link.setReplyTimeout(0.2);
  EXPECT_EQ(exchange(link, LoggerCommand::ClockRead).status, ReceiveStatus::NoReply);
  link.setReplyTimeout(3.0);
  // The clock reply arrives while the next command waits for its own answer.
  LoggerReply r = exchange(link, LoggerCommand::Open, 0, "\\VRQ_DATA\\D1210.PTM");
  EXPECT_EQ(r.status, ReceiveStatus::Ok);
  // A File reply proves the stale clock ACK was passed over rather than returned as the Open's
  // answer.
  EXPECT_EQ(r.type, ReplyType::File);
}

TEST_F(LinkTcp, ADroppedConnectionIsSeenWithoutAnExchange) {
  auto cfg = loggerConfig("north", root.path());
  // The disconnect fires on packet 2, after its reply is sent.
  cfg["faults"] = {{{"fault", "disconnect"}, {"cmd", 6}, {"number", 2}}};
  startSim(cfg);
  open();
  ASSERT_EQ(exchange(link, LoggerCommand::Open, 0, "\\VRQ_DATA\\BLOB.BIN").status, ReceiveStatus::Ok);
  EXPECT_EQ(exchange(link, LoggerCommand::Packet, 1).status, ReceiveStatus::Ok);
  EXPECT_EQ(exchange(link, LoggerCommand::Packet, 2).status,
            ReceiveStatus::Ok);  // the reply goes out, then the line
  // The link sees the loss by itself, without another exchange.
  for (int i = 0; i < 1000 && link.networkConnected(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(link.networkConnected());
  // requestPacket fails at once on a lost connection, and receive reports Closed rather than
  // NoReply.
  EXPECT_FALSE(link.requestPacket(3));
  EXPECT_EQ(link.receive().status, ReceiveStatus::Closed);
  // The dead connection is closed before open() connects again; the simulator accepts a new
  // connection.
  link.closeNetwork();
  // The logger takes a new connection.
  open();
  EXPECT_EQ(exchange(link, LoggerCommand::ClockRead).type, ReplyType::Ack);
}

TEST_F(LinkTcp, ASimulatorThatStopsIsALostLine) {
  startSim(loggerConfig("north", root.path()));
  open();
  // stop returns the simulator's exit status; 0 means it shut down normally.
  EXPECT_EQ(sim->stop(), 0);
  link.setReplyTimeout(2.0);
  // With the peer gone, the exchange ends as Closed within the 2 s timeout, and the link drops its
  // connected state.
  LoggerReply r = exchange(link, LoggerCommand::ClockRead);
  EXPECT_EQ(r.status, ReceiveStatus::Closed);
  EXPECT_FALSE(link.networkConnected());
}

TEST_F(LinkTcp, OpenStatuses) {
  startSim(loggerConfig("north", root.path()));
  // A non-numeric port and an empty host are rejected as bad addresses before any lookup. A name
  // under the reserved .invalid domain never resolves, so it gives NotFound.
  EXPECT_EQ(link.openNetwork("127.0.0.1", "port", 2, 15.0), OpenStatus::BadAddress);
  EXPECT_EQ(link.openNetwork("", "80", 2, 15.0), OpenStatus::BadAddress);
  EXPECT_EQ(link.openNetwork("no-such-host.invalid", "80", 2, 15.0), OpenStatus::NotFound);
  // A port nobody listens on: take one and give it back.
  int freePort = 0;
  {
    // Binding port 0 lets the OS assign a free port. The acceptor closes at the end of this block,
    // so nothing listens there and the connect below is refused.
    asio::io_context io;
    asio::ip::tcp::acceptor a(io, {asio::ip::make_address("127.0.0.1"), 0});
    freePort = a.local_endpoint().port();
  }
  EXPECT_EQ(link.openNetwork("127.0.0.1", std::to_string(freePort), 2, 15.0), OpenStatus::Failed);
  EXPECT_FALSE(link.networkConnected());
  open();
  // Opening while already connected returns InUse and keeps the existing connection.
  EXPECT_EQ(link.openNetwork("127.0.0.1", std::to_string(sim->tcpPort("north")), 2, 15.0), OpenStatus::InUse);
  EXPECT_TRUE(link.networkConnected());
  link.closeNetwork();
  EXPECT_FALSE(link.networkConnected());
  // readClock fails once the network is closed.
  EXPECT_FALSE(link.readClock());
}

TEST_F(LinkTcp, ServiceTextsShowTheLastFramesReadably) {
  startSim(loggerConfig("north", root.path()));
  open();
  exchange(link, LoggerCommand::Open, 0, "\\VRQ\\EVENT.FIL");
  // Frames are rendered with each byte as bracketed hex, so the first 20 characters show the first
  // five bytes. Text fields such as the path stay readable.
  EXPECT_EQ(link.lastSentFrame().substr(0, 20), "<01><00><18><FF><E7>");
  EXPECT_NE(link.lastSentFrame().find("\\VRQ\\EVENT.FIL"), std::string::npos);
  exchange(link, LoggerCommand::Packet, 1);
  EXPECT_NE(link.lastReceivedFrame().find("FILE OPEN<0D><0A>"), std::string::npos)
      << link.lastReceivedFrame();
  // Control bytes such as CR appear only in their bracketed form, so no raw '\r' reaches the
  // service text.
  EXPECT_EQ(link.lastReceivedFrame().find('\r'), std::string::npos);
}

TEST_F(LinkTcp, FramesWithBadChecksumsAreRefused) {
  startSim(loggerConfig("north", root.path()));
  // Uses a raw socket so a deliberately corrupted frame can be sent, which the link would never
  // produce.
  asio::io_context io;
  asio::ip::tcp::socket socket(io);
  socket.connect({asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(sim->tcpPort("north"))});
  std::string bad = encodeFrame({code(LoggerCommand::Delete), 17, 0, "\\VRQ_DATA\\D1210.PTM", ""});
  // Flipping one bit after encoding leaves the frame's checksum wrong for its content.
  bad[10] ^= 0x04;
  asio::write(socket, asio::buffer(bad));
  FrameDecoder decoder;
  Frame reply;
  std::array<char, 256> buf;
  // Feeds the decoder chunk by chunk until it yields one whole frame, since a reply can arrive
  // split across reads.
  while (true) {
    const size_t n = socket.read_some(asio::buffer(buf));
    decoder.feed(std::string_view(buf.data(), n));
    if (decoder.next(reply) == DecodeEvent::Frame) break;
  }
  EXPECT_EQ(reply.kind, code(ReplyType::Nak));
  // The refusal echoes sequence number 17 and names CRC as its reason. The file survives, so the
  // corrupted delete was not carried out.
  EXPECT_EQ(reply.seq, 17);
  EXPECT_EQ(reply.text1, "NAK");
  EXPECT_EQ(reply.text2, "CRC");
  EXPECT_TRUE(root.dir.exists("VRQ_DATA/D1210.PTM"));
}

TEST(LinkBasics, VersionAndTimeTexts) {
  FakeHost host;
  AsioLoggerLink link(host);
  EXPECT_FALSE(link.version().empty());
  // FakeHost's clock reads 10:30, so timeOfDayMs is 37,800,000.
  EXPECT_EQ(link.timeOfDayMs(), (10 * 3600 + 30 * 60) * 1000);
  int32_t ms = -1;
  // The last field is hundredths: 1×3,600,000 + 2×60,000 + 3×1,000 + 4×10 = 3,723,040 ms.
  ASSERT_TRUE(timeTextToMs("01:02:03:04", ms));
  EXPECT_EQ(ms, 3723040);
  EXPECT_FALSE(timeTextToMs("nonsense", ms));
  EXPECT_EQ(link.msToTime(3723040), "01:02:03:04");
  EXPECT_FALSE(link.networkConnected());
  EXPECT_FALSE(link.serialConnected());
  EXPECT_FALSE(link.modemConnected());
  // pause hands the wait to the host instead of sleeping, so the fake records 5.0 s at once.
  link.pause(5.0);
  EXPECT_DOUBLE_EQ(host.waitedSeconds, 5.0);
}

}  // namespace
}  // namespace vz::test
