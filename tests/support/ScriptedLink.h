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
// call. Sends succeed unless the script says otherwise; each Receive takes the next
// scripted reply. A `drop` step makes the link report itself lost from then on.
class ScriptedLink : public LoggerLink {
 public:
  struct Step {
    enum class Kind { SendResult, Receive, Drop };
    Kind kind = Kind::Receive;
    int16_t sendStatus = 0;
    LoggerReply reply;
    bool echoNumber = false;  // a packet reply takes the number of the packet asked for
  };

  struct Call {
    std::string op;  // "Send", "Receive", "Pause", "DialModem", ...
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
  ScriptedLink& reply(int16_t status, ReplyType type, const std::string& data = {},
                      const std::string& count = {});
  ScriptedLink& failSend(int16_t status = 1);  // the next Send returns this status
  ScriptedLink& drop();                        // the link is lost from here on

  // Open results and what DialModem hands back.
  int16_t openStatus = 0;
  int16_t dialStatus = 0;
  uint8_t redialOut = 1;
  std::string dialLoggerTime = "10:30:00";
  bool connected = true;
  LoggerReply whenEmpty{-1};  // the answer once the script has run out

  // ---- what happened ------------------------------------------------------------
  std::vector<Call> calls;
  int receivesBeyondScript = 0;
  int scriptMismatches = 0;  // a Receive met a scripted send result, or the reverse
  std::vector<Call> sends() const;
  std::vector<std::string> ops() const;
  int count(const std::string& op) const;
  double pausedSeconds() const;

  // ---- LoggerLink -----------------------------------------------------------------
  std::string Version() override { return "scripted"; }
  void OpenDirect(float port, const std::string& lineSettings, int16_t& connectFlag,
                  int16_t& status) override;
  void CloseDirect() override;
  void SetOptions(int32_t value1, uint8_t value2, int32_t languageFlag) override;
  int16_t Send(LoggerCommand command, int32_t number, const std::string& text1,
               const std::string& text2) override;
  void TimeToMs(const std::string& text, int32_t& ms) override;
  std::string MsToTime(int32_t ms, bool flag) override;
  LoggerReply Receive() override;
  int16_t DialModem(const std::string& number, const std::string& password, uint8_t port,
                    const std::string& lineSettings, uint8_t waitSeconds, uint8_t& redial,
                    std::string& loggerTime, std::string& text, int16_t connectFlag, uint8_t speakerVolume,
                    const std::string& blacklistReset) override;
  void HangUp() override;
  void Pause(double seconds) override;
  void OpenLan(const std::string& address, const std::string& port, double value1, int16_t& connectFlag,
               double value2, int16_t& status) override;
  void CloseLan(int16_t value) override;
  std::string RxText() override { return m_rx; }
  std::string TxText() override { return m_tx; }
  bool ModemConnected() override;
  bool DirectConnected() override;
  bool LanConnected() override;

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
