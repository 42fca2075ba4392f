#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/LoggerLink.h"

namespace vz {
class Host;
}

namespace vz::test {

// A logger link that answers from a script of exact reply sequences and records every
// call. Sends succeed unless the script says otherwise; each receive takes the next
// scripted reply. A `drop` step makes the link report itself lost from then on.
class ScriptedLink : public LoggerLink {
 public:
  struct Step {
    enum class Kind { SendResult, Receive, Drop };
    Kind kind = Kind::Receive;
    bool sent = true;
    LoggerReply reply;
    bool echoNumber = false;  // a packet reply takes the number of the packet asked for
  };

  struct Call {
    std::string op;  // "send", "receive", "pause", "dial", ...
    int command = 0;
    int32_t number = 0;
    std::string text1;
    std::string text2;
    double seconds = 0;
  };

  explicit ScriptedLink(Host& host) : m_host(host) {}

  // ---- the script ---------------------------------------------------------------
  std::deque<Step> script;
  // A reply exactly as given, its number included.
  ScriptedLink& reply(LoggerReply r);
  // A reply as a sound logger numbers it: an answer to a packet request carries the
  // number of the packet asked for.
  ScriptedLink& reply(ReceiveStatus status, ReplyType type, const std::string& data = {},
                      const std::string& count = {});
  ScriptedLink& failSend(bool sent = false);  // the next send returns this
  ScriptedLink& drop();                       // the link is lost from here on

  // Open results and what dial hands back.
  OpenStatus openStatus = OpenStatus::Open;
  DialStatus dialStatus = DialStatus::Connected;
  int redialOut = 1;
  std::string dialLoggerTime = "10:30:00";
  bool connected = true;
  LoggerReply whenEmpty{ReceiveStatus::Closed};  // the answer once the script has run out

  // ---- what happened ------------------------------------------------------------
  std::vector<Call> calls;
  int receivesBeyondScript = 0;
  int scriptMismatches = 0;  // a receive met a scripted send result, or the reverse
  std::vector<Call> sends() const;
  std::vector<std::string> ops() const;
  int count(const std::string& op) const;
  double pausedSeconds() const;

  // ---- LoggerLink -----------------------------------------------------------------
  std::string version() override { return "scripted"; }
  void setOptions(const LinkOptions& options) override;
  OpenStatus openSerial(int port, const std::string& lineSettings) override;
  void closeSerial() override;
  OpenStatus openNetwork(const std::string& address, const std::string& port, int attempts,
                         double attemptSeconds) override;
  void closeNetwork() override;
  DialResult dial(const DialRequest& request) override;
  void hangUp() override;
  bool send(LoggerCommand command, int32_t number, const std::string& text1,
            const std::string& text2) override;
  LoggerReply receive() override;
  void pause(double seconds) override;
  int32_t timeOfDayMs() override;
  std::string msToTime(int32_t ms) override;
  std::string lastReceivedFrame() override { return m_rx; }
  std::string lastSentFrame() override { return m_tx; }
  bool serialConnected() override;
  bool modemConnected() override;
  bool networkConnected() override;

 private:
  void takeDrops();
  bool connectedNow();
  Host& m_host;
  std::string m_rx;
  std::string m_tx;
  int m_lastCommand = 0;
  int32_t m_lastNumber = 0;
};

}  // namespace vz::test
