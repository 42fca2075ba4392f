#include "support/ScriptedLink.h"

#include <cmath>

#include "base/TimeText.h"
#include "platform/Host.h"

namespace vz::test {

ScriptedLink& ScriptedLink::reply(LoggerReply r) {
  Step s;
  s.kind = Step::Kind::Receive;
  s.reply = std::move(r);
  script.push_back(std::move(s));
  return *this;
}

ScriptedLink& ScriptedLink::reply(int16_t status, ReplyType type, const std::string& data,
                                  const std::string& count) {
  reply(LoggerReply{status, type, 0, data, count});
  script.back().echoNumber = true;
  return *this;
}

ScriptedLink& ScriptedLink::failSend(int16_t status) {
  Step s;
  s.kind = Step::Kind::SendResult;
  s.sendStatus = status;
  script.push_back(s);
  return *this;
}

ScriptedLink& ScriptedLink::drop() {
  Step s;
  s.kind = Step::Kind::Drop;
  script.push_back(s);
  return *this;
}

std::vector<ScriptedLink::Call> ScriptedLink::sends() const {
  std::vector<Call> out;
  for (const auto& c : calls)
    if (c.op == "Send") out.push_back(c);
  return out;
}

std::vector<std::string> ScriptedLink::ops() const {
  std::vector<std::string> out;
  for (const auto& c : calls) out.push_back(c.op);
  return out;
}

int ScriptedLink::count(const std::string& op) const {
  int n = 0;
  for (const auto& c : calls)
    if (c.op == op) ++n;
  return n;
}

double ScriptedLink::pausedSeconds() const {
  double s = 0;
  for (const auto& c : calls)
    if (c.op == "Pause") s += c.seconds;
  return s;
}

void ScriptedLink::takeDrops() {
  while (!script.empty() && script.front().kind == Step::Kind::Drop) {
    connected = false;
    script.pop_front();
  }
}

bool ScriptedLink::connectedNow() {
  takeDrops();
  return connected;
}

void ScriptedLink::OpenDirect(float port, const std::string& lineSettings, int16_t&, int16_t& status) {
  calls.push_back({"OpenDirect", static_cast<int>(port), 0, lineSettings, {}, 0});
  status = openStatus;
}

void ScriptedLink::CloseDirect() {
  calls.push_back({"CloseDirect"});
}

void ScriptedLink::SetOptions(int32_t value1, uint8_t value2, int32_t languageFlag) {
  calls.push_back({"SetOptions", value1, value2, std::to_string(languageFlag), {}, 0});
}

int16_t ScriptedLink::Send(LoggerCommand command, int32_t number, const std::string& text1,
                           const std::string& text2) {
  calls.push_back({"Send", code(command), number, text1, text2, 0});
  m_tx = std::to_string(code(command)) + " " + std::to_string(number) + " " + text1;
  m_lastCommand = code(command);
  m_lastNumber = number;
  if (!connectedNow()) return -1;
  if (!script.empty() && script.front().kind == Step::Kind::SendResult) {
    const int16_t st = script.front().sendStatus;
    script.pop_front();
    return st;
  }
  return 0;
}

void ScriptedLink::TimeToMs(const std::string& text, int32_t& ms) {
  if (text.empty()) {
    ms = static_cast<int32_t>(std::lround(m_host.now().secondsSinceMidnight() * 1000.0));
    return;
  }
  if (!timeTextToMs(text, ms)) ms = 0;
}

std::string ScriptedLink::MsToTime(int32_t ms, bool) {
  return msToTimeText(ms);
}

LoggerReply ScriptedLink::Receive() {
  calls.push_back({"Receive"});
  LoggerReply r = whenEmpty;
  if (!connectedNow()) {
    r = LoggerReply{-1};
  } else if (script.empty()) {
    ++receivesBeyondScript;
  } else if (script.front().kind != Step::Kind::Receive) {
    ++scriptMismatches;
    r = LoggerReply{-1};
  } else {
    r = script.front().reply;
    if (script.front().echoNumber && m_lastCommand == code(LoggerCommand::Packet)) r.number = m_lastNumber;
    script.pop_front();
  }
  m_rx = r.data;
  return r;
}

int16_t ScriptedLink::DialModem(const std::string& number, const std::string& password, uint8_t port,
                                const std::string& lineSettings, uint8_t waitSeconds, uint8_t& redial,
                                std::string& loggerTime, std::string& text, int16_t connectFlag,
                                uint8_t speakerVolume, const std::string& blacklistReset) {
  Call c{"DialModem", port, waitSeconds, number, lineSettings, 0};
  // Password, redial count and the three trailing values, for the tests that check them.
  c.text2 = lineSettings + "|" + password + "|" + std::to_string(redial) + "|" + std::to_string(connectFlag) +
            "|" + std::to_string(speakerVolume) + "|" + blacklistReset;
  calls.push_back(c);
  text = "unused";
  if (dialStatus == 0) {
    redial = redialOut;
    loggerTime = dialLoggerTime;
  }
  return dialStatus;
}

void ScriptedLink::HangUp() {
  calls.push_back({"HangUp"});
}

void ScriptedLink::Pause(double seconds) {
  calls.push_back({"Pause", 0, 0, {}, {}, seconds});
  m_host.wait(seconds);
}

void ScriptedLink::OpenLan(const std::string& address, const std::string& port, double value1, int16_t&,
                           double value2, int16_t& status) {
  Call c{"OpenLan", 0, 0, address, port, value1};
  c.number = static_cast<int32_t>(value2);
  calls.push_back(c);
  status = openStatus;
}

void ScriptedLink::CloseLan(int16_t) {
  calls.push_back({"CloseLan"});
}

bool ScriptedLink::ModemConnected() {
  return connectedNow();
}
bool ScriptedLink::DirectConnected() {
  return connectedNow();
}
bool ScriptedLink::LanConnected() {
  return connectedNow();
}

}  // namespace vz::test
