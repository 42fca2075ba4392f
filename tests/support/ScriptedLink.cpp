/*
 * Plays a test's LoggerLink conversation from a queue of steps and records each call in `calls`.
 * The builder methods append Receive, SendResult and Drop steps. send consumes a leading
 * SendResult and receive consumes a leading Receive, but both first pass through connectedNow,
 * which swallows any Drop steps at the front and marks the link lost for good. Steps are only ever
 * taken from the front, so a drop queued after two replies takes effect once those replies have
 * been read. The query helpers sends, ops, count and pausedSeconds filter the recorded calls by
 * their op name.
 */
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

ScriptedLink& ScriptedLink::reply(ReceiveStatus status, ReplyType type, const std::string& data,
                                  const std::string& count) {
  reply(LoggerReply{status, type, 0, data, count});
  // Marks the step just appended so receive swaps in the number of the last packet request; the 0
  // given above stands only until then.
  script.back().echoNumber = true;
  return *this;
}

ScriptedLink& ScriptedLink::failSend(bool sent) {
  Step s;
  s.kind = Step::Kind::SendResult;
  s.sent = sent;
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
    if (c.op == "send") out.push_back(c);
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
    if (c.op == "pause") s += c.seconds;
  return s;
}

// Only Drop steps at the head are consumed, and `connected` is never set back to true, so once a
// drop is reached the loss lasts for the rest of the test.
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

OpenStatus ScriptedLink::openSerial(int port, const std::string& lineSettings) {
  // Call fields in order are op, command, number, text1, text2, seconds, so the port lands in
  // `command`.
  calls.push_back({"openSerial", port, 0, lineSettings, {}, 0});
  return openStatus;
}

void ScriptedLink::closeSerial() {
  calls.push_back({"closeSerial"});
}

void ScriptedLink::setOptions(const LinkOptions& options) {
  // replySeconds goes to `command`, answerSeconds to `number` and the dutch flag to text1 as "1"
  // or "0".
  calls.push_back(
      {"setOptions", options.replySeconds, options.answerSeconds, options.dutch ? "1" : "0", {}, 0});
}

bool ScriptedLink::send(LoggerCommand command, int32_t number, const std::string& text1,
                        const std::string& text2) {
  // The send is recorded and kept as the last frame before the connection check, so sends on a
  // lost link still show in sends() and count().
  calls.push_back({"send", code(command), number, text1, text2, 0});
  m_tx = std::to_string(code(command)) + " " + std::to_string(number) + " " + text1;
  m_lastCommand = code(command);
  m_lastNumber = number;
  if (!connectedNow()) return false;
  // A SendResult step is used only when it heads the script; with a Receive at the front the send
  // succeeds and leaves the script untouched.
  if (!script.empty() && script.front().kind == Step::Kind::SendResult) {
    const bool sent = script.front().sent;
    script.pop_front();
    return sent;
  }
  return true;
}

int32_t ScriptedLink::timeOfDayMs() {
  // Host seconds since midnight times 1000, rounded: 37800.25 s gives 37800250 ms.
  return static_cast<int32_t>(std::lround(m_host.now().secondsSinceMidnight() * 1000.0));
}

std::string ScriptedLink::msToTime(int32_t ms) {
  return msToTimeText(ms);
}

LoggerReply ScriptedLink::receive() {
  calls.push_back({"receive"});
  // `whenEmpty` survives only when the script has run out; every other branch replaces it.
  LoggerReply r = whenEmpty;
  if (!connectedNow()) {
    r = LoggerReply{ReceiveStatus::Closed};
  } else if (script.empty()) {
    ++receivesBeyondScript;
  } else if (script.front().kind != Step::Kind::Receive) {
    ++scriptMismatches;
    r = LoggerReply{ReceiveStatus::Closed};
  } else {
    r = script.front().reply;
    // The number is echoed only when the last send was a Packet command; after any other command
    // the scripted number stays.
    if (script.front().echoNumber && m_lastCommand == code(LoggerCommand::Packet)) r.number = m_lastNumber;
    script.pop_front();
  }
  m_rx = r.data;
  return r;
}

DialResult ScriptedLink::dial(const DialRequest& request) {
  // Port goes to `command`, waitSeconds to `number` and the number to dial to text1; text2 is
  // rebuilt below as one '|'-joined string.
  Call c{"dial", request.port, request.waitSeconds, request.number, request.lineSettings, 0};
  // Password, the most dials and the two modem values, for the tests that check them.
  c.text2 = request.lineSettings + "|" + request.password + "|" + std::to_string(request.maxDials) + "|" +
            std::to_string(request.speakerVolume) + "|" + request.blacklistReset;
  calls.push_back(c);
  DialResult out;
  out.status = dialStatus;
  out.text = "unused";
  // dials and loggerTime are filled only for a Connected result; any other status leaves them at
  // DialResult's defaults.
  if (dialStatus == DialStatus::Connected) {
    out.dials = redialOut;
    out.loggerTime = dialLoggerTime;
  }
  return out;
}

void ScriptedLink::hangUp() {
  calls.push_back({"hangUp"});
}

void ScriptedLink::pause(double seconds) {
  calls.push_back({"pause", 0, 0, {}, {}, seconds});
  m_host.wait(seconds);
}

OpenStatus ScriptedLink::openNetwork(const std::string& address, const std::string& port, int attempts,
                                     double attemptSeconds) {
  // attempts is stored in `seconds` and attemptSeconds, truncated, in `number`: 3 attempts of 2.5
  // s record seconds 3 and number 2.
  Call c{"openNetwork", 0, 0, address, port, static_cast<double>(attempts)};
  c.number = static_cast<int32_t>(attemptSeconds);
  calls.push_back(c);
  return openStatus;
}

void ScriptedLink::closeNetwork() {
  calls.push_back({"closeNetwork"});
}

bool ScriptedLink::modemConnected() {
  // All three connection queries share one flag, so a drop makes serial, modem and network links
  // report lost alike.
  return connectedNow();
}
bool ScriptedLink::serialConnected() {
  return connectedNow();
}
bool ScriptedLink::networkConnected() {
  return connectedNow();
}

}  // namespace vz::test
