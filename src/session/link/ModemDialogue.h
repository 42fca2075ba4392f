#pragma once

#include <cstdint>
#include <string>

#include "platform/LinkStatus.h"
#include "session/link/AsioTransports.h"

namespace vz {

class Host;
class LinkChannel;

// The Hayes dialogue with a modem on an open serial line, and the logger login once the
// call stands. Every wait lets the window process its events.
class ModemDialogue {
 public:
  ModemDialogue(LinkChannel& channel, Host& host, double answerTimeout, double replyTimeout);

  // Reset, initialise, speaker volume, GSM bearer, blacklist reset, answer time.
  DialStatus prepare(const LineSettings& settings, int speakerVolume, const std::string& blacklistReset,
                     int waitSeconds);

  // Dials up to `maxDials` times (at least once); `dialsMade` counts the dial commands.
  DialStatus dial(const std::string& dialString, int waitSeconds, int maxDials, int& dialsMade);

  // Challenge, login with the password's digest, then the logger's clock.
  DialStatus login(const std::string& password, std::string& loggerTime);

  // Escape to command mode when the call still stands, ATH; the port stays open.
  void hangUp();

  // The modem's last result line ("CONNECT 19200", "BUSY", ...).
  const std::string& lastResult() const { return m_lastResult; }

 private:
  std::string command(const std::string& at, double timeoutSeconds);
  std::string awaitResult(double timeoutSeconds);

  LinkChannel& m_channel;
  Host& m_host;
  double m_answerTimeout;
  double m_replyTimeout;
  std::string m_lastResult;
};

// The characters of a phone number that a modem dials; separators go, anything else that
// could reach the modem as a command is dropped. Empty when no digit is left.
std::string cleanDialString(const std::string& number);

// Hayes result line -> call status (0 for CONNECT); NoConnection for lines it does not know.
DialStatus dialResultStatus(const std::string& resultLine);

}  // namespace vz
