// The link against the simulator's Hayes modem on a pseudo-terminal: the dialogue, every
// call status, the login, a file over the call, a lost carrier and the hang-up.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "LinkFixture.h"
#include "session/link/AsioLoggerLink.h"
#include "support/SimulatorProcess.h"

namespace vz::test {
namespace {

constexpr int kPort = 7;

class LinkModem : public ::testing::Test {
 protected:
  void startSim(nlohmann::json faults = nlohmann::json::array(), nlohmann::json modem = "auto") {
    auto cfg = loggerConfig("north", root.path());
    cfg["phone"] = "0201234567";
    cfg["faults"] = faults;
    sim = std::make_unique<SimulatorProcess>(nlohmann::json{{"loggers", {cfg}}, {"modems", {modem}}});
    ASSERT_TRUE(sim->running()) << sim->error();
    mapPort(kPort, sim->modemPaths().at(0));
  }

  DialResult dial(AsioLoggerLink& l, const std::string& number = "0,0201234567", int redial = 1,
                  const std::string& password = "pw-north", const std::string& settings = "19200,N,8,1",
                  int port = kPort) {
    l.setOptions(LinkOptions{});
    return l.dial(DialRequest{number, password, port, settings, 60, redial, 2, ""});
  }
  DialResult dial(const std::string& number = "0,0201234567", int redial = 1) {
    return dial(link, number, redial);
  }

  std::vector<std::string> atCommands() const {
    std::vector<std::string> out;
    for (const auto& e : sim->journal()) {
      if (e.contains("at")) out.push_back(e["at"]);
    }
    return out;
  }

  LoggerRoot root;
  FakeHost host;
  AsioLoggerLink link{host};
  std::unique_ptr<SimulatorProcess> sim;
};

TEST_F(LinkModem, CallsLogsInAndFetchesAFile) {
  startSim();
  DialResult c = dial();
  ASSERT_EQ(c.status, DialStatus::Connected) << c.text;
  EXPECT_EQ(c.dials, 1);
  ASSERT_EQ(c.loggerTime.size(), 8u);
  EXPECT_EQ(c.loggerTime[2], ':');
  EXPECT_NE(c.text.find("CONNECT"), std::string::npos);
  EXPECT_TRUE(link.modemConnected());

  Fetched blob = fetch(link, LoggerCommand::Open, "\\VRQ_DATA\\BLOB.BIN");
  ASSERT_TRUE(blob.ok());
  EXPECT_EQ(blob.count, "20");  // packets of 256 over a modem
  EXPECT_TRUE(blob.data == root.binary);

  link.hangUp();
  EXPECT_FALSE(link.modemConnected());
  const auto at = atCommands();
  EXPECT_EQ(at.back(), "ATH");
  EXPECT_NE(std::find(at.begin(), at.end(), "ATDT0,0201234567"), at.end());
  EXPECT_NE(std::find(at.begin(), at.end(), "ATL2"), at.end());

  // The password itself never goes on the line: the login carries a digest.
  for (const auto& e : sim->commands("north")) {
    EXPECT_EQ(e["text1"].get<std::string>().find("pw-north"), std::string::npos);
  }
  const auto cmds = sim->commands("north");
  ASSERT_GE(cmds.size(), 3u);
  EXPECT_EQ(cmds[0]["cmd"], code(LoggerCommand::Challenge));
  EXPECT_EQ(cmds[1]["cmd"], code(LoggerCommand::Login));
  EXPECT_EQ(cmds[2]["cmd"], code(LoggerCommand::ClockRead));

  // The modem takes the next call.
  EXPECT_EQ(dial().status, DialStatus::Connected);
}

TEST_F(LinkModem, GsmCallSetsBearerAndSendsTheBlacklistReset) {
  startSim();
  link.setOptions(LinkOptions{10, 8, true});
  const DialResult call =
      link.dial(DialRequest{"0201234567", "pw-north", kPort, "D,9600,N,8,1", 75, 2, 3, "*NR0\r\nATZ"});
  ASSERT_EQ(call.status, DialStatus::Connected);
  EXPECT_NE(call.text.find("Verbonden"), std::string::npos);
  const auto at = atCommands();
  for (const char* expected : {"ATZ", "ATL3", "AT+CBST=71,0,1", "AT*NR0ATZ", "ATS7=75"}) {
    EXPECT_NE(std::find(at.begin(), at.end(), expected), at.end()) << expected;
  }
  link.hangUp();
}

TEST_F(LinkModem, DialFaultsGiveTheirStatusesAndRedialsAreCounted) {
  startSim({{{"fault", "busy"}, {"times", 2}},
            {{"fault", "no_dialtone"}, {"skip", 3}, {"times", 2}},
            {{"fault", "no_carrier"}, {"skip", 5}},
            {{"fault", "no_answer"}, {"skip", 6}},
            {{"fault", "blacklisted"}, {"skip", 7}},
            {{"fault", "delayed"}, {"skip", 8}},
            {{"fault", "error"}, {"skip", 9}}});
  // Dials 1 and 2 busy, 3 connects: the call hands back three dials.
  DialResult c = dial("0201234567", 3);
  EXPECT_EQ(c.status, DialStatus::Connected);
  EXPECT_EQ(c.dials, 3);
  EXPECT_GE(host.waitedSeconds, 9.99);  // the pauses between dials go through the host
  link.hangUp();

  struct Case {
    int redials;
    DialStatus status;
    int dials;
  };
  const std::vector<Case> cases = {
      {2, DialStatus::NoDialTone, 2},    // dials 4 and 5: no dial tone, twice
      {1, DialStatus::NoConnection, 1},  // 6: no carrier
      {1, DialStatus::NoConnection, 1},  // 7: no answer
      {3, DialStatus::Blacklisted, 1},   // 8: blacklisted ends the call at once
      {1, DialStatus::Blacklisted, 1},   // 9: delayed
      {2, DialStatus::Failed, 1},        // 10: the modem says ERROR
      {1, DialStatus::Connected, 1},     // 11: faults used up
  };
  for (const auto& k : cases) {
    DialResult r = dial("0201234567", k.redials);
    EXPECT_EQ(r.status, k.status) << r.text;
    EXPECT_EQ(r.dials, k.dials) << r.text;
    EXPECT_EQ(link.modemConnected(), k.status == DialStatus::Connected);
    link.hangUp();
  }
}

TEST_F(LinkModem, PortPasswordAndNumberStatuses) {
  startSim({{{"fault", "wrong_password"}, {"skip", 1}}});
  TempDir other;
  other.write("plain.txt", "not a port");
  mapPort(kPort + 1, other.file("missing"));
  mapPort(kPort + 2, other.file("plain.txt"));

  EXPECT_EQ(dial(link, "0201234567", 1, "wrong").status, DialStatus::WrongPassword);
  EXPECT_FALSE(link.modemConnected());
  EXPECT_EQ(dial(link, "0201234567", 1, "pw-north").status,
            DialStatus::WrongPassword);  // the fault refuses the right one
  EXPECT_EQ(dial(link, "0201234567", 1, "pw-north").status, DialStatus::Connected);
  EXPECT_EQ(dial(link, "0201234567").status, DialStatus::PortHeldByLink);  // this link holds the port already
  AsioLoggerLink second(host);
  EXPECT_EQ(dial(second, "0201234567").status, DialStatus::PortInUse);  // another user holds the port
  link.hangUp();

  EXPECT_EQ(dial(link, "0201234567", 1, "", "19200,N,8,1", kPort + 1).status, DialStatus::PortMissing);
  EXPECT_EQ(dial(link, "0201234567", 1, "", "19200,N,8,1", kPort + 2).status, DialStatus::PortUnavailable);
  EXPECT_EQ(dial(link, "-- ()").status, DialStatus::NoNumber);
  EXPECT_EQ(dial(link, "0201234567", 1, "pw-north", "fast").status, DialStatus::Failed);
  // A number nobody answers.
  EXPECT_EQ(dial("0209999999").status, DialStatus::NoConnection);
}

TEST_F(LinkModem, AModemLeftInACallIsEscapedAndReset) {
  startSim();
  {
    AsioLoggerLink gone(host);
    ASSERT_EQ(dial(gone).status, DialStatus::Connected);
  }  // the program ended without hanging up
  link.setOptions(LinkOptions{5, 1, false});
  const DialResult call =
      link.dial(DialRequest{"0201234567", "pw-north", kPort, "19200,N,8,1", 60, 1, 0, ""});
  EXPECT_EQ(call.status, DialStatus::Connected);
  EXPECT_EQ(call.loggerTime.size(), 8u);
}

TEST_F(LinkModem, NoModemOnThePort) {
  startSim(nlohmann::json::array(), {{"path", "auto"}, {"dead", true}});
  link.setOptions(LinkOptions{5, 1, false});
  const DialResult call =
      link.dial(DialRequest{"0201234567", "pw-north", kPort, "19200,N,8,1", 60, 1, 0, ""});
  EXPECT_EQ(call.status, DialStatus::NoModem);
  EXPECT_EQ(call.dials, 0);
  EXPECT_FALSE(link.modemConnected());
}

TEST_F(LinkModem, CancelledWhileDialling) {
  startSim(nlohmann::json::array(), {{"path", "auto"}, {"dial_ms", 20000}});
  // Stop is pressed once the modem is dialling.
  link.setCancelCheck([&] {
    const auto at = atCommands();
    return !at.empty() && at.back().rfind("ATDT", 0) == 0;
  });
  DialResult c = dial();  // the modem would take 20 s to connect
  EXPECT_EQ(c.status, DialStatus::Cancelled);
  EXPECT_GT(host.processEventsCalls, 0);  // the window kept running while it dialled
  EXPECT_FALSE(link.modemConnected());
  link.setCancelCheck({});
  // The modem gave the aborted dial up and answers again.
  const auto at = atCommands();
  EXPECT_EQ(at.back(), "ATH");
}

TEST_F(LinkModem, ALostCarrierIsSeenAndTheCallHangsUp) {
  startSim({{{"fault", "disconnect"}, {"cmd", 6}, {"number", 2}}});
  ASSERT_EQ(dial().status, DialStatus::Connected);
  ASSERT_EQ(exchange(link, LoggerCommand::Open, 0, "\\VRQ_DATA\\BLOB.BIN").status, ReceiveStatus::Ok);
  EXPECT_EQ(exchange(link, LoggerCommand::Packet, 1).status, ReceiveStatus::Ok);
  EXPECT_EQ(exchange(link, LoggerCommand::Packet, 2).status, ReceiveStatus::Ok);
  // The link sees the loss by itself, without another exchange.
  for (int i = 0; i < 1000 && link.modemConnected(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(link.modemConnected());
  EXPECT_EQ(exchange(link, LoggerCommand::Packet, 3).status, ReceiveStatus::Closed);
  link.hangUp();
  EXPECT_EQ(atCommands().back(), "ATH");
  EXPECT_EQ(dial().status, DialStatus::Connected);
}

}  // namespace
}  // namespace vz::test
