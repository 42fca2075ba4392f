/*
 * Drives a Hayes modem over a LinkChannel, then logs in to the logger over the same channel once
 * the call stands. prepare resets the modem, retrying after a +++ escape when ATZ gets no answer,
 * and sends the setup commands. dial repeats ATDT with a pause between tries. login exchanges
 * framed challenge, digest and clock-read messages. hangUp escapes back to command mode and sends
 * ATH. Each modem command goes through command, which drops pending text, writes the line and
 * waits in awaitResult for a final result line, also kept as m_lastResult.
 */
#include "session/link/ModemDialogue.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include "base/Ascii.h"
#include "platform/Host.h"
#include "session/link/Frame.h"
#include "session/link/LinkChannel.h"
#include "session/link/Sha256.h"

namespace vz {
namespace {

// Seconds between two dial attempts; an abort ends the pause early.
constexpr double kRedialPause = 5.0;
// Seconds of quiet line kept before the +++ escape, and added to the wait for its answer after it.
constexpr double kEscapeGuard = 1.0;

// rfind starting at position 0 can only match at the start, so this is a prefix test that never
// scans the rest of the string.
bool startsWith(const std::string& s, const std::string& prefix) {
  return s.rfind(prefix, 0) == 0;
}

// A line ends a command's answer only when it matches one of these, case-insensitively; prefixes
// cover results with extra text such as "CONNECT 19200". Echo and information lines fail this test
// and are skipped.
bool isFinalResult(const std::string& line) {
  const std::string u = upperLocale(line);
  return u == "OK" || u == "ERROR" || startsWith(u, "CONNECT") || u == "BUSY" || startsWith(u, "NO DIAL") ||
         u == "NO CARRIER" || u == "NO ANSWER" || startsWith(u, "BLACKLISTED") || startsWith(u, "DELAYED");
}

}  // namespace

// Keeps digits and the modifiers * # , + W P T, upper-cased, and drops all else; for example "0031
// (20) 555-12 p9" becomes "00312055512P9".
std::string cleanDialString(const std::string& number) {
  std::string out;
  bool digit = false;
  for (char c : number) {
    const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (std::isdigit(static_cast<unsigned char>(u))) {
      out.push_back(u);
      digit = true;
    } else if (u == '*' || u == '#' || u == ',' || u == '+' || u == 'W' || u == 'P' || u == 'T') {
      out.push_back(u);
    }
  }
  // A string with modifiers but no digit, such as ",,W", gives empty, so it is treated as no
  // number at all.
  return digit ? out : std::string();
}

// Case-insensitive; OK, NO CARRIER, NO ANSWER and any unknown line all fall through to
// NoConnection.
DialStatus dialResultStatus(const std::string& resultLine) {
  const std::string u = upperLocale(resultLine);
  if (startsWith(u, "CONNECT")) return DialStatus::Connected;
  if (u == "BUSY") return DialStatus::Busy;
  if (startsWith(u, "NO DIAL")) return DialStatus::NoDialTone;
  if (startsWith(u, "BLACKLISTED") || startsWith(u, "DELAYED")) return DialStatus::Blacklisted;
  if (u == "ERROR") return DialStatus::Failed;
  return DialStatus::NoConnection;
}

ModemDialogue::ModemDialogue(LinkChannel& channel, Host& host, double answerTimeout, double replyTimeout)
    : m_channel(channel), m_host(host), m_answerTimeout(answerTimeout), m_replyTimeout(replyTimeout) {}

std::string ModemDialogue::awaitResult(double timeoutSeconds) {
  // The time holds for the whole answer: a modem that keeps talking without a result line
  // must not hold the dialogue for ever.
  using Clock = std::chrono::steady_clock;
  // Negative timeouts act as zero, so the loop then ends at once with an empty result.
  const auto deadline = waitEnd(std::max(0.0, timeoutSeconds));
  auto left = [&] { return std::chrono::duration<double>(deadline - Clock::now()).count(); };
  std::string line;
  // left() is taken again for each read, so every readLine gets only what remains of the one
  // deadline; a failed read ends the wait early with an empty result.
  while (left() > 0 && m_channel.readLine(line, left())) {
    // Echo of our own command and information lines come before the result.
    if (isFinalResult(line)) {
      // Kept so lastResult can report, for example, the CONNECT speed or why a dial failed.
      m_lastResult = line;
      return line;
    }
  }
  return {};
}

// Unread text is dropped first so a stale result from an earlier command is not taken as this
// one's answer. The timeout applies to the write and then again to the wait; empty means the write
// failed or no final result came.
std::string ModemDialogue::command(const std::string& at, double timeoutSeconds) {
  m_channel.dropText();
  if (!m_channel.writeText(at + "\r", timeoutSeconds)) return {};
  return awaitResult(timeoutSeconds);
}

DialStatus ModemDialogue::prepare(const LineSettings& settings, int speakerVolume,
                                  const std::string& blacklistReset, int waitSeconds) {
  // OK here means the modem is in command mode; an empty result means nothing answered in time.
  std::string result = command("ATZ", m_answerTimeout);
  // No escape attempt once the channel is aborted.
  if (result.empty() && !m_channel.aborted()) {
    // A modem still in a call from an earlier run only listens after the escape.
    m_host.wait(kEscapeGuard, [&] { return m_channel.checkAbort(); });
    m_channel.dropText();
    if (m_channel.writeText("+++", m_answerTimeout)) awaitResult(m_answerTimeout + kEscapeGuard);
    // The second ATZ decides; its result replaces the empty first one.
    if (!m_channel.aborted()) result = command("ATZ", m_answerTimeout);
  }
  if (m_channel.aborted()) return DialStatus::Cancelled;
  // Empty after both tries means no modem answered; any other result, such as ERROR, counts as a
  // modem that refused.
  if (upperLocale(result) != "OK") return result.empty() ? DialStatus::NoModem : DialStatus::Failed;
  // Verbose results, no echo, busy and dial-tone detection; dropping DTR (closing the
  // port) ends a call.
  if (upperLocale(command("ATE0V1X4&D2", m_answerTimeout)) != "OK") return DialStatus::Failed;
  // The volume is capped at 3, so 5 sends ATL3; the result is not checked.
  command("ATL" + std::to_string(std::min<int>(speakerVolume, 3)), m_answerTimeout);
  // The GSM bearer command goes out only for mode D or A; any other mode sends none, and a modem
  // that rejects +CBST does not stop the preparation.
  if (settings.gsmMode == 'D') command("AT+CBST=71,0,1", m_answerTimeout);
  if (settings.gsmMode == 'A') command("AT+CBST=7,0,1", m_answerTimeout);
  // CR and LF are taken out so the reset stays one command line, and trailing spaces go too; AT is
  // added unless the text already starts with it in any case, so "&F" becomes "AT&F".
  std::string reset;
  for (char c : blacklistReset) {
    if (c != '\r' && c != '\n') reset.push_back(c);
  }
  while (!reset.empty() && reset.back() == ' ') reset.pop_back();
  if (!reset.empty())
    command(upperLocale(reset.substr(0, 2)) == "AT" ? reset : "AT" + reset, m_answerTimeout);
  // Register S7 gets the wait only for a positive waitSeconds; otherwise the modem keeps its own
  // value.
  if (waitSeconds > 0) command("ATS7=" + std::to_string(waitSeconds), m_answerTimeout);
  // Connected here only means the modem is prepared; the optional commands' results are not
  // checked.
  return m_channel.aborted() ? DialStatus::Cancelled : DialStatus::Connected;
}

DialStatus ModemDialogue::dial(const std::string& dialString, int waitSeconds, int maxDials, int& dialsMade) {
  dialsMade = 0;
  // maxDials of zero or less still gives one attempt.
  const int attempts = std::max<int>(1, maxDials);
  DialStatus status = DialStatus::NoConnection;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    if (attempt > 0) {
      m_host.wait(kRedialPause, [&] { return m_channel.checkAbort(); });
      // Checked after the pause too, since the wait may have ended because of the abort.
      if (m_channel.checkAbort()) return DialStatus::Cancelled;
    }
    // Counts each dial command tried, including one whose write then fails.
    ++dialsMade;
    m_channel.dropText();
    if (!m_channel.writeText("ATDT" + dialString + "\r", m_answerTimeout)) return DialStatus::Failed;
    // The modem's own carrier wait plus ten seconds of margin: waitSeconds 60 waits up to 70 s for
    // a result.
    const std::string result = awaitResult(waitSeconds + 10.0);
    if (m_channel.aborted()) {
      // Any character ends a dial in progress; the abort check stays off while we tidy up.
      auto abort = m_channel.takeAbortCheck();
      // The CR is the character that ends the dial; its answer is read and discarded before ATH.
      m_channel.writeText("\r", m_answerTimeout);
      awaitResult(m_answerTimeout);
      command("ATH", m_answerTimeout);
      // The abort check is handed back before returning, so the channel checks for aborts again
      // afterwards.
      m_channel.setAbortCheck(std::move(abort));
      return DialStatus::Cancelled;
    }
    // No result in time: a CR stops the dial still in progress, and the attempt counts as
    // NoConnection before the next one.
    if (result.empty()) {
      m_channel.writeText("\r", m_answerTimeout);
      awaitResult(m_answerTimeout);
      status = DialStatus::NoConnection;
      continue;
    }
    status = dialResultStatus(result);
    // BUSY, NO DIAL TONE, NO CARRIER and unknown lines lead to another attempt; when attempts run
    // out, the last attempt's status is returned.
    if (status == DialStatus::Connected) return status;
    // Blacklisted and ERROR end the dialling at once.
    if (status == DialStatus::Blacklisted || status == DialStatus::Failed) return status;
  }
  return status;
}

DialStatus ModemDialogue::login(const std::string& password, std::string& loggerTime) {
  Frame reply;
  std::string challenge;
  // Up to three Challenge requests; only an Ack with a non-empty text1 gives a challenge. A closed
  // line stops at once, and any other receive failure just tries again.
  for (int attempt = 0; attempt < 3 && challenge.empty(); ++attempt) {
    if (!m_channel.send(Frame{code(LoggerCommand::Challenge), 0, 0, {}, {}})) return DialStatus::Failed;
    const ReceiveStatus st = m_channel.receive(reply, m_replyTimeout);
    if (st == ReceiveStatus::Closed) return DialStatus::NoConnection;
    if (st == ReceiveStatus::Ok && reply.kind == code(ReplyType::Ack) && !reply.text1.empty())
      challenge = reply.text1;
  }
  if (challenge.empty()) return DialStatus::Failed;

  bool loggedIn = false;
  for (int attempt = 0; attempt < 3 && !loggedIn; ++attempt) {
    // Only the hex HMAC of the challenge goes on the line; each retry sends the same digest for
    // the same challenge.
    if (!m_channel.send(Frame{code(LoggerCommand::Login), 0, 0, loginDigest(password, challenge), {}})) {
      return DialStatus::Failed;
    }
    const ReceiveStatus st = m_channel.receive(reply, m_replyTimeout);
    if (st == ReceiveStatus::Closed) return DialStatus::NoConnection;
    // Timeouts and damaged frames use up one of the three tries; a reply of any other kind does
    // too.
    if (st != ReceiveStatus::Ok) continue;
    if (reply.kind == code(ReplyType::Ack)) loggedIn = true;
    // A refusal of a damaged frame is worth another try; any other refusal is the password.
    else if (reply.kind == code(ReplyType::Nak) && reply.text2 != "CRC" && reply.text2 != "LEN") {
      return DialStatus::WrongPassword;
    }
  }
  // Three tries without an Ack is a failure, not a wrong password.
  if (!loggedIn) return DialStatus::Failed;

  // The clock read is best effort: two tries, and on failure loggerTime stays empty while login
  // still reports Connected. An Ack whose text1 is "NAK" is not taken as a time.
  loggerTime.clear();
  for (int attempt = 0; attempt < 2 && loggerTime.empty(); ++attempt) {
    if (!m_channel.send(Frame{code(LoggerCommand::ClockRead), 0, 0, {}, {}})) break;
    if (m_channel.receive(reply, m_replyTimeout) == ReceiveStatus::Ok && reply.kind == code(ReplyType::Ack) &&
        reply.text1 != "NAK") {
      loggerTime = reply.text1;
    }
  }
  return DialStatus::Connected;
}

void ModemDialogue::hangUp() {
  // The escape and its guard time are only spent while the channel reports a call; ATH goes out in
  // both cases.
  if (m_channel.connected()) {
    // The escape needs a quiet line before and after it.
    m_host.wait(kEscapeGuard);
    m_channel.dropText();
    // Waiting for the escape's answer also keeps the quiet time after +++; the answer itself is
    // discarded.
    if (m_channel.writeText("+++", m_answerTimeout)) awaitResult(m_answerTimeout + kEscapeGuard);
  }
  // Carrier watching is switched off before ATH, whether or not a call was up.
  m_channel.setCarrierWatch(false);
  command("ATH", m_answerTimeout);
}

}  // namespace vz
