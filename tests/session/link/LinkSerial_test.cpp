// The link against the simulator over a direct line (a pseudo-terminal).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "LinkFixture.h"
#include "session/link/AsioLoggerLink.h"
#include "support/SimulatorProcess.h"

namespace vz::test {
namespace {

constexpr int kPort = 3;

class LinkSerial : public ::testing::Test {
 protected:
  void startSim(nlohmann::json logger) {
    logger["serial"] = "auto";
    sim = std::make_unique<SimulatorProcess>(nlohmann::json{{"loggers", {logger}}});
    ASSERT_TRUE(sim->running()) << sim->error();
    mapPort(kPort, sim->serialPath("north"));
  }
  int16_t open(AsioLoggerLink& l, float port = kPort, const std::string& settings = "19200,N,8,1") {
    int16_t flag = 0, status = 99;
    l.SetOptions(5, 5, 0);
    l.OpenDirect(port, settings, flag, status);
    return status;
  }

  LoggerRoot root;
  FakeHost host;
  AsioLoggerLink link{host};
  std::unique_ptr<SimulatorProcess> sim;
};

TEST_F(LinkSerial, FetchesFilesByteForByte) {
  startSim(loggerConfig("north", root.path()));
  ASSERT_EQ(open(link), 0);
  EXPECT_TRUE(link.DirectConnected());
  EXPECT_FALSE(link.LanConnected());

  Fetched blob = fetch(link, LoggerCommand::Open, "\\VRQ_DATA\\BLOB.BIN");
  ASSERT_EQ(blob.status, 0);
  EXPECT_EQ(blob.count, "10");  // packets of 512 on a direct line
  EXPECT_TRUE(blob.data == root.binary);
  Fetched list = fetch(link, LoggerCommand::List, "\\VRQ\\EVENT.*");
  EXPECT_EQ(list.data, "EVENT.FIL\r\nEVENT.LOG\r\n");
  EXPECT_EQ(exchange(link, LoggerCommand::ClockRead).type, ReplyType::Ack);

  // Closed and opened again: the line still answers.
  link.CloseDirect();
  EXPECT_FALSE(link.DirectConnected());
  ASSERT_EQ(open(link), 0);
  EXPECT_EQ(fetch(link, LoggerCommand::Open, "\\VRQ\\EVENT.FIL").data, root.dir.read("VRQ/EVENT.FIL"));
}

TEST_F(LinkSerial, OpenStatuses) {
  startSim(loggerConfig("north", root.path()));
  TempDir other;
  other.write("plain.txt", "not a port");
  mapPort(kPort + 1, other.file("missing"));
  mapPort(kPort + 2, other.file("plain.txt"));

  EXPECT_EQ(open(link, kPort + 1), 2);
  EXPECT_EQ(open(link, 0), 2);
  EXPECT_EQ(open(link, kPort + 2), 3);
  EXPECT_EQ(open(link, kPort, "19200,X,8,1"), 3);
  EXPECT_EQ(open(link, kPort, "19200,N,8"), 3);
  EXPECT_FALSE(link.DirectConnected());

  ASSERT_EQ(open(link), 0);
  AsioLoggerLink second(host);
  EXPECT_EQ(open(second), 1);  // held by the first
  EXPECT_EQ(open(link), 1);    // this link already has a line
  link.CloseDirect();
  EXPECT_EQ(open(second), 0);
}

TEST_F(LinkSerial, FaultsAndADroppedLine) {
  auto cfg = loggerConfig("north", root.path());
  cfg["faults"] = {{{"fault", "crc"}, {"cmd", 11}},
                   {{"fault", "disconnect"}, {"cmd", 6}, {"number", 3}, {"link", "serial"}}};
  startSim(cfg);
  ASSERT_EQ(open(link), 0);
  EXPECT_EQ(exchange(link, LoggerCommand::Open, 0, "\\VRQ_DATA\\BLOB.BIN").status, 3);
  EXPECT_EQ(exchange(link, LoggerCommand::Open, 0, "\\VRQ_DATA\\BLOB.BIN").status, 0);
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(exchange(link, LoggerCommand::Packet, n).status, 0);
  // The link sees the loss by itself, without another exchange.
  for (int i = 0; i < 1000 && link.DirectConnected(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(link.DirectConnected());
  EXPECT_EQ(exchange(link, LoggerCommand::Packet, 4).status, -1);
  link.CloseDirect();
  // A fresh line waits at the same path.
  ASSERT_EQ(open(link), 0);
  EXPECT_EQ(exchange(link, LoggerCommand::ClockRead).type, ReplyType::Ack);
}

}  // namespace
}  // namespace vz::test
