// The simulator playing a hostile logger: a flood after a frame start, an impossible file
// header, a listing of a given length, a file that changes between connections and a
// listing that names the location's event file.
#include <gtest/gtest.h>

#include <asio.hpp>

#include "LinkFixture.h"
#include "session/link/AsioLoggerLink.h"
#include "support/SimulatorProcess.h"

namespace vz::test {
namespace {

// Makes the simulator behave as a hostile logger and checks what reaches the client. It covers a
// byte flood after a frame start, a file header announcing impossible sizes, a listing of a chosen
// length, a file whose content changes per connection, and a listing that names an event file.
// startSim builds a one-logger TCP configuration with the given fault list. Tests then talk to it
// either through an AsioLoggerLink or over a raw socket. lines splits reply text on CRLF so that
// listings and files can be counted.
class SimHostile : public ::testing::Test {
 protected:
  void startSim(const nlohmann::json& faults) {
    auto cfg = loggerConfig("north", root.path());
    cfg["tcp"] = "127.0.0.1:0";
    cfg["faults"] = faults;
    sim = std::make_unique<SimulatorProcess>(nlohmann::json{{"loggers", {cfg}}});
    ASSERT_TRUE(sim->running()) << sim->error();
  }
  void open(AsioLoggerLink& link) {
    link.setOptions(LinkOptions{});
    ASSERT_EQ(link.openNetwork("127.0.0.1", std::to_string(sim->tcpPort("north")), 2, 15.0),
              OpenStatus::Open);
  }
  // Splits on CRLF and drops any text after the last CRLF, so "A\r\nB\r\n" gives two entries and
  // "A\r\nB" gives one.
  std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
      out.push_back(text.substr(at, end - at));
    return out;
  }

  LoggerRoot root;
  FakeHost host;
  std::unique_ptr<SimulatorProcess> sim;
};

TEST_F(SimHostile, FloodFollowsAFrameStartUntilTheLineCloses) {
  // Each round starts a fresh simulator, which replaces the previous one held in sim.
  for (const std::string kind : {"0x01", "random"}) {
    startSim({{{"fault", "flood"}, {"cmd", 1}, {"bytes", kind}}});
    asio::io_context io;
    asio::ip::tcp::socket socket(io);
    socket.connect({asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(sim->tcpPort("north"))});
    asio::write(socket, asio::buffer(encodeFrame(Frame{code(LoggerCommand::ClockRead), 1, 0, {}, {}})));
    // asio::read fills the whole 4 MiB buffer (4,194,304 bytes), so the flood must keep coming at
    // least that long.
    std::string got(4 << 20, '\0');
    asio::read(socket, asio::buffer(got));
    EXPECT_EQ(got[0], '\x01') << kind;
    // A random stream of 4,194,304 bytes holds about 16,384 bytes equal to 0x01, well inside the
    // 4000 to 40000 bounds.
    const auto soh = std::count(got.begin(), got.end(), '\x01');
    if (kind == "0x01") {
      EXPECT_EQ(soh, static_cast<long>(got.size()));
    } else {
      // About one byte in 256 is a frame start, as in any random stream.
      EXPECT_GT(soh, 4000);
      EXPECT_LT(soh, 40000);
    }
    socket.close();
    // The simulator must still exit with status 0 after the client closes mid-flood.
    EXPECT_EQ(sim->stop(), 0) << kind;
  }
}

TEST_F(SimHostile, HeaderAnnouncesWhatItIsToldAndPacketsGoOnPastTheData) {
  // Both values are the largest int32, 2,147,483,647.
  startSim({{{"fault", "header"}, {"size", 2147483647}, {"packets", 2147483647}, {"file", "blob.bin"}}});
  AsioLoggerLink link(host);
  open(link);
  const LoggerReply header = exchange(link, LoggerCommand::Open, 0, "\\VRQ_DATA\\BLOB.BIN");
  EXPECT_EQ(header.type, ReplyType::File);
  EXPECT_EQ(header.data, "2147483647");
  EXPECT_EQ(header.count, "2147483647");
  // 5000 bytes: packets 1 to 5 are the file, then full packets that repeat it.
  std::string data;
  for (int n = 1; n <= 7; ++n) {
    const LoggerReply p = exchange(link, LoggerCommand::Packet, n);
    ASSERT_EQ(p.type, ReplyType::File) << n;
    // The count is the packets left after packet n: for n = 1 it is 2,147,483,647, matching the
    // header.
    EXPECT_EQ(p.count, std::to_string(2147483648LL - n)) << n;  // packets still to come
    data += p.data;
  }
  EXPECT_EQ(data.substr(0, 5000), root.binary);
  // Packet 5 carries bytes 4096 to 4999, which is 904 bytes. Packets 6 and 7 add 1024 each, giving
  // 5000 + 2048.
  EXPECT_EQ(data.size(), 5000u + 2 * 1024);
  // Packet 6 would start at 5 × 1024 = 5120 in the repeated file, which is offset 120 past its
  // first copy.
  EXPECT_EQ(data.substr(5000, 2048), (root.binary + root.binary).substr(120, 2048));
  // Only the open it hit: the next one is honest.
  EXPECT_EQ(exchange(link, LoggerCommand::Open, 0, "\\VRQ_DATA\\BLOB.BIN").count, "5");
}

TEST_F(SimHostile, ListingHasTheGivenLength) {
  // With 2 entries only real names are listed. With 2500, three real names come first, then
  // L0000001 to L0002497, giving 3 + 2497 = 2500 entries.
  for (const int entries : {2, 2500}) {
    startSim({{{"fault", "listing_length"}, {"entries", entries}}});
    AsioLoggerLink link(host);
    open(link);
    const Fetched list = fetch(link, LoggerCommand::List, "\\VRQ_DATA\\*.PTM");
    ASSERT_TRUE(list.ok());
    EXPECT_EQ(list.size, std::to_string(list.data.size()));
    const auto names = lines(list.data);
    ASSERT_EQ(names.size(), static_cast<size_t>(entries));
    EXPECT_EQ(names[0], "D1210.PTM");
    EXPECT_EQ(names[1], "D1211.PTM");
    if (entries > 3) {
      EXPECT_EQ(names[3], "L0000001.PTM");
      EXPECT_EQ(names.back(), "L0002497.PTM");
    }
    link.closeNetwork();
    EXPECT_EQ(sim->stop(), 0);
  }
}

TEST_F(SimHostile, ChangingFileHasOtherCountsOnEachConnectionUnderTheSameFirstLine) {
  startSim({{{"fault", "changes"}, {"file", "D1211.PTM"}}});
  const std::string original = root.dir.read("VRQ_DATA/D1211.PTM");
  std::vector<std::string> seen;
  for (int connection = 0; connection < 3; ++connection) {
    // A new link per round makes each fetch happen on its own connection.
    AsioLoggerLink link(host);
    open(link);
    seen.push_back(fetch(link, LoggerCommand::Open, "\\VRQ_DATA\\D1211.PTM").data);
    // The delete is taken, yet the logger has the file again.
    EXPECT_EQ(exchange(link, LoggerCommand::Delete, 0, "\\VRQ_DATA\\D1211.PTM").data, "ACK");
    EXPECT_EQ(fetch(link, LoggerCommand::Open, "\\VRQ_DATA\\D1210.PTM").data,
              root.dir.read("VRQ_DATA/D1210.PTM"));
    link.closeNetwork();
  }
  EXPECT_EQ(seen[0], original);
  // Later connections keep the same first line, but the data rows change from one connection to
  // the next.
  EXPECT_EQ(seen[1], "\"12\",\"TREND\",\"MONITOR\",\"x\",\"26-12-11\"\r\nA\r\nB\r\nC\r\n00:15,4,5\r\n");
  EXPECT_EQ(seen[2], "\"12\",\"TREND\",\"MONITOR\",\"x\",\"26-12-11\"\r\nA\r\nB\r\nC\r\n00:15,5,6\r\n");
  EXPECT_EQ(root.dir.read("VRQ_DATA/D1211.PTM"), original);
}

TEST_F(SimHostile, ListingNamesTheEventFileWithACountFileInIt) {
  startSim({{{"fault", "event_name"}, {"code", "77"}}});
  AsioLoggerLink link(host);
  open(link);
  const auto names = lines(fetch(link, LoggerCommand::List, "\\VRQ_DATA\\*.PTM").data);
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.back(), "ZAZEZADA.77");
  // The bare lower-case name resolves in the folder just listed, matching the upper-case entry.
  const Fetched file = fetch(link, LoggerCommand::Open, "zazezada.77");
  ASSERT_TRUE(file.ok());
  EXPECT_EQ(file.size, std::to_string(file.data.size()));
  EXPECT_EQ(file.data.rfind("\"1\",\"TREND\",\"MONITOR\"", 0), 0u);
  // Four header lines plus 96 data lines.
  EXPECT_EQ(lines(file.data).size(), 4u + 96u);
  EXPECT_EQ(exchange(link, LoggerCommand::Delete, 0, "ZAZEZADA.77").data, "ACK");
  // Unlike the changing file, this one is really removed by the delete.
  EXPECT_EQ(exchange(link, LoggerCommand::Open, 0, "ZAZEZADA.77").type, ReplyType::Nak);
}

}  // namespace
}  // namespace vz::test
