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

constexpr uint8_t kPort = 7;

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

  struct Call {
    int16_t status = 99;
    uint8_t dials = 0;
    std::string loggerTime;
    std::string text;
  };
  Call dial(AsioLoggerLink& l, const std::string& number = "0,0201234567", uint8_t redial = 1,
            const std::string& password = "pw-north", const std::string& settings = "19200,N,8,1",
            uint8_t port = kPort) {
    Call c;
    c.dials = redial;
    l.SetOptions(5, 5, 0);
    c.status = l.DialModem(number, password, port, settings, 60, c.dials, c.loggerTime, c.text, 0, 2, "");
    return c;
  }
  Call dial(const std::string& number = "0,0201234567", uint8_t redial = 1) {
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
  Call c = dial();
  ASSERT_EQ(c.status, 0) << c.text;
  EXPECT_EQ(c.dials, 1);
  ASSERT_EQ(c.loggerTime.size(), 8u);
  EXPECT_EQ(c.loggerTime[2], ':');
  EXPECT_NE(c.text.find("CONNECT"), std::string::npos);
  EXPECT_TRUE(link.ModemConnected());

  Fetched blob = fetch(link, LoggerCommand::Open, "\\VRQ_DATA\\BLOB.BIN");
  ASSERT_EQ(blob.status, 0);
  EXPECT_EQ(blob.count, "20");  // packets of 256 over a modem
  EXPECT_TRUE(blob.data == root.binary);

  link.HangUp();
  EXPECT_FALSE(link.ModemConnected());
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
  EXPECT_EQ(dial().status, 0);
}

TEST_F(LinkModem, GsmCallSetsBearerAndSendsTheBlacklistReset) {
  startSim();
  uint8_t dials = 2;
  std::string time, text;
  link.SetOptions(10, 8, 1);
  const int16_t status = link.DialModem("0201234567", "pw-north", kPort, "D,9600,N,8,1", 75, dials, time,
                                        text, 0, 3, "*NR0\r\nATZ");
  ASSERT_EQ(status, 0);
  EXPECT_NE(text.find("Verbonden"), std::string::npos);
  const auto at = atCommands();
  for (const char* expected : {"ATZ", "ATL3", "AT+CBST=71,0,1", "AT*NR0ATZ", "ATS7=75"}) {
    EXPECT_NE(std::find(at.begin(), at.end(), expected), at.end()) << expected;
  }
  link.HangUp();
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
  Call c = dial("0201234567", 3);
  EXPECT_EQ(c.status, 0);
  EXPECT_EQ(c.dials, 3);
  EXPECT_GE(host.waitedSeconds, 9.99);  // the pauses between dials go through the host
  link.HangUp();

  struct Case {
    uint8_t redials;
    int16_t status;
    uint8_t dials;
  };
  const std::vector<Case> cases = {
      {2, 4, 2},   // dials 4 and 5: no dial tone, twice
      {1, 11, 1},  // 6: no carrier
      {1, 11, 1},  // 7: no answer
      {3, 6, 1},   // 8: blacklisted ends the call at once
      {1, 6, 1},   // 9: delayed
      {2, -1, 1},  // 10: the modem says ERROR
      {1, 0, 1},   // 11: faults used up
  };
  for (const auto& k : cases) {
    Call r = dial("0201234567", k.redials);
    EXPECT_EQ(r.status, k.status) << r.text;
    EXPECT_EQ(r.dials, k.dials) << r.text;
    EXPECT_EQ(link.ModemConnected(), k.status == 0);
    link.HangUp();
  }
}

TEST_F(LinkModem, PortPasswordAndNumberStatuses) {
  startSim({{{"fault", "wrong_password"}, {"skip", 1}}});
  TempDir other;
  other.write("plain.txt", "not a port");
  mapPort(kPort + 1, other.file("missing"));
  mapPort(kPort + 2, other.file("plain.txt"));

  EXPECT_EQ(dial(link, "0201234567", 1, "wrong").status, 3);
  EXPECT_FALSE(link.ModemConnected());
  EXPECT_EQ(dial(link, "0201234567", 1, "pw-north").status, 3);  // the fault refuses the right one
  EXPECT_EQ(dial(link, "0201234567", 1, "pw-north").status, 0);
  EXPECT_EQ(dial(link, "0201234567").status, 10);  // this link holds the port already
  AsioLoggerLink second(host);
  EXPECT_EQ(dial(second, "0201234567").status, 7);  // another user holds the port
  link.HangUp();

  EXPECT_EQ(dial(link, "0201234567", 1, "", "19200,N,8,1", kPort + 1).status, 9);
  EXPECT_EQ(dial(link, "0201234567", 1, "", "19200,N,8,1", kPort + 2).status, 1);
  EXPECT_EQ(dial(link, "-- ()").status, 12);
  EXPECT_EQ(dial(link, "0201234567", 1, "pw-north", "fast").status, -1);
  // A number nobody answers.
  EXPECT_EQ(dial("0209999999").status, 11);
}

TEST_F(LinkModem, AModemLeftInACallIsEscapedAndReset) {
  startSim();
  {
    AsioLoggerLink gone(host);
    ASSERT_EQ(dial(gone).status, 0);
  }  // the program ended without hanging up
  link.SetOptions(5, 1, 0);
  uint8_t dials = 1;
  std::string time, text;
  EXPECT_EQ(link.DialModem("0201234567", "pw-north", kPort, "19200,N,8,1", 60, dials, time, text, 0, 0, ""),
            0);
  EXPECT_EQ(time.size(), 8u);
}

TEST_F(LinkModem, NoModemOnThePort) {
  startSim(nlohmann::json::array(), {{"path", "auto"}, {"dead", true}});
  link.SetOptions(5, 1, 0);
  uint8_t dials = 1;
  std::string time, text;
  EXPECT_EQ(link.DialModem("0201234567", "pw-north", kPort, "19200,N,8,1", 60, dials, time, text, 0, 0, ""),
            2);
  EXPECT_EQ(dials, 0);
  EXPECT_FALSE(link.ModemConnected());
}

TEST_F(LinkModem, CancelledWhileDialling) {
  startSim(nlohmann::json::array(), {{"path", "auto"}, {"dial_ms", 20000}});
  // Stop is pressed once the modem is dialling.
  link.setCancelCheck([&] {
    const auto at = atCommands();
    return !at.empty() && at.back().rfind("ATDT", 0) == 0;
  });
  Call c = dial();  // the modem would take 20 s to connect
  EXPECT_EQ(c.status, 8);
  EXPECT_GT(host.processEventsCalls, 0);  // the window kept running while it dialled
  EXPECT_FALSE(link.ModemConnected());
  link.setCancelCheck({});
  // The modem gave the aborted dial up and answers again.
  const auto at = atCommands();
  EXPECT_EQ(at.back(), "ATH");
}

TEST_F(LinkModem, ALostCarrierIsSeenAndTheCallHangsUp) {
  startSim({{{"fault", "disconnect"}, {"cmd", 6}, {"number", 2}}});
  ASSERT_EQ(dial().status, 0);
  ASSERT_EQ(exchange(link, LoggerCommand::Open, 0, "\\VRQ_DATA\\BLOB.BIN").status, 0);
  EXPECT_EQ(exchange(link, LoggerCommand::Packet, 1).status, 0);
  EXPECT_EQ(exchange(link, LoggerCommand::Packet, 2).status, 0);
  // The link sees the loss by itself, without another exchange.
  for (int i = 0; i < 1000 && link.ModemConnected(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(link.ModemConnected());
  EXPECT_EQ(exchange(link, LoggerCommand::Packet, 3).status, -1);
  link.HangUp();
  EXPECT_EQ(atCommands().back(), "ATH");
  EXPECT_EQ(dial().status, 0);
}

}  // namespace
}  // namespace vz::test
