// The link against the simulator over a direct line (a pseudo-terminal).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "LinkFixture.h"
#include "session/link/AsioLoggerLink.h"
#include "support/SimulatorProcess.h"

namespace vz::test {
namespace {

// Runs the serial link against the logger simulator over a pseudo-terminal, and checks file
// fetches, reopening, the open statuses and a line the simulator drops. Each test starts a
// simulator with a serial line for logger "north" and binds port number kPort to that line's path.
// Only after that can openSerial(kPort) reach it. The shared link, host and logger root live in
// the fixture and are rebuilt for each test.
constexpr int kPort = 3;

class LinkSerial : public ::testing::Test {
 protected:
  // Sets "serial" to "auto" so the simulator makes the line itself, then binds kPort to the path
  // it reports. The ASSERT leaves this helper early when the simulator fails, so the port is never
  // bound in that case.
  void startSim(nlohmann::json logger) {
    logger["serial"] = "auto";
    sim = std::make_unique<SimulatorProcess>(nlohmann::json{{"loggers", {logger}}});
    ASSERT_TRUE(sim->running()) << sim->error();
    mapPort(kPort, sim->serialPath("north"));
  }
  // Resets the link's options before each open, so that settings left over from an earlier test
  // step cannot carry over into this open.
  OpenStatus open(AsioLoggerLink& l, int port = kPort, const std::string& settings = "19200,N,8,1") {
    l.setOptions(LinkOptions{});
    return l.openSerial(port, settings);
  }

  LoggerRoot root;
  FakeHost host;
  AsioLoggerLink link{host};
  std::unique_ptr<SimulatorProcess> sim;
};

TEST_F(LinkSerial, FetchesFilesByteForByte) {
  startSim(loggerConfig("north", root.path()));
  ASSERT_EQ(open(link), OpenStatus::Open);
  EXPECT_TRUE(link.serialConnected());
  EXPECT_FALSE(link.networkConnected());

  Fetched blob = fetch(link, LoggerCommand::Open, "\\VRQ_DATA\\BLOB.BIN");
  ASSERT_TRUE(blob.ok());
  // BLOB.BIN holds 5000 bytes: 9 full packets of 512 make 4608, and the remaining 392 bytes need a
  // tenth, so the count is "10".
  EXPECT_EQ(blob.count, "10");  // packets of 512 on a direct line
  EXPECT_TRUE(blob.data == root.binary);
  Fetched list = fetch(link, LoggerCommand::List, "\\VRQ\\EVENT.*");
  EXPECT_EQ(list.data, "EVENT.FIL\r\nEVENT.LOG\r\n");
  EXPECT_EQ(exchange(link, LoggerCommand::ClockRead).type, ReplyType::Ack);

  // Closed and opened again: the line still answers.
  link.closeSerial();
  EXPECT_FALSE(link.serialConnected());
  // The second open must succeed on the same port, which shows that closeSerial released the line
  // and not just the link's flag.
  ASSERT_EQ(open(link), OpenStatus::Open);
  EXPECT_EQ(fetch(link, LoggerCommand::Open, "\\VRQ\\EVENT.FIL").data, root.dir.read("VRQ/EVENT.FIL"));
}

TEST_F(LinkSerial, OpenStatuses) {
  startSim(loggerConfig("north", root.path()));
  TempDir other;
  other.write("plain.txt", "not a port");
  // One path names no file and the other names a file that is not a terminal; these map to
  // NotFound and Failed respectively.
  mapPort(kPort + 1, other.file("missing"));
  mapPort(kPort + 2, other.file("plain.txt"));

  EXPECT_EQ(open(link, kPort + 1), OpenStatus::NotFound);
  EXPECT_EQ(open(link, 0), OpenStatus::NotFound);
  EXPECT_EQ(open(link, kPort + 2), OpenStatus::Failed);
  // An unknown parity letter and a setting with only three fields are both refused, even though
  // the port itself opens.
  EXPECT_EQ(open(link, kPort, "19200,X,8,1"), OpenStatus::Failed);
  EXPECT_EQ(open(link, kPort, "19200,N,8"), OpenStatus::Failed);
  EXPECT_FALSE(link.serialConnected());

  ASSERT_EQ(open(link), OpenStatus::Open);
  AsioLoggerLink second(host);
  EXPECT_EQ(open(second), OpenStatus::InUse);  // held by the first
  EXPECT_EQ(open(link), OpenStatus::InUse);    // this link already has a line
  link.closeSerial();
  EXPECT_EQ(open(second), OpenStatus::Open);
}

TEST_F(LinkSerial, FaultsAndADroppedLine) {
  auto cfg = loggerConfig("north", root.path());
  // In the simulator, command 11 is Open and command 6 is Packet. The first Open gets a bad
  // checksum, and the line drops after the reply to packet 3 is sent.
  cfg["faults"] = {{{"fault", "crc"}, {"cmd", 11}},
                   {{"fault", "disconnect"}, {"cmd", 6}, {"number", 3}, {"link", "serial"}}};
  startSim(cfg);
  ASSERT_EQ(open(link), OpenStatus::Open);
  EXPECT_EQ(exchange(link, LoggerCommand::Open, 0, "\\VRQ_DATA\\BLOB.BIN").status, ReceiveStatus::Crc);
  EXPECT_EQ(exchange(link, LoggerCommand::Open, 0, "\\VRQ_DATA\\BLOB.BIN").status, ReceiveStatus::Ok);
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(exchange(link, LoggerCommand::Packet, n).status, ReceiveStatus::Ok);
  // The link sees the loss by itself, without another exchange.
  for (int i = 0; i < 1000 && link.serialConnected(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(link.serialConnected());
  // Once the line is gone, an exchange reports Closed rather than waiting out the reply timeout.
  EXPECT_EQ(exchange(link, LoggerCommand::Packet, 4).status, ReceiveStatus::Closed);
  // Closing the dead line is needed before the same port can be opened again.
  link.closeSerial();
  // A fresh line waits at the same path.
  ASSERT_EQ(open(link), OpenStatus::Open);
  EXPECT_EQ(exchange(link, LoggerCommand::ClockRead).type, ReplyType::Ack);
}

}  // namespace
}  // namespace vz::test
