#pragma once

#include <cstdint>
#include <string>

#include "platform/LinkStatus.h"
#include "platform/LoggerMessages.h"

namespace vz {

// How long the link waits, and in which language it words a call's outcome; set before
// every open.
struct LinkOptions {
  int replySeconds = 5;   // a reply frame may take this long
  int answerSeconds = 5;  // a modem may take this long to answer a command
  bool dutch = false;
};

// A modem call: the number, the logger's password and how the line and modem are set up.
struct DialRequest {
  std::string number;
  std::string password;
  int port = 1;
  std::string lineSettings;  // "19200,N,8,1", or "A,9600,N,8,1" / "D,9600,N,8,1" for GSM
  int waitSeconds = 0;       // for the answer to one dial
  int maxDials = 0;
  int speakerVolume = 0;
  std::string blacklistReset;  // the modem command that clears its list of blocked numbers
};

struct DialResult {
  DialStatus status = DialStatus::Failed;
  int dials = 0;           // the dials made
  std::string loggerTime;  // the logger's clock as it answered the login
  std::string text;        // the link's own words on the outcome
};

// The logger link: one instance carries every exchange with a data logger over a direct
// serial line, a Hayes modem or TCP/IP.
class LoggerLink {
 public:
  virtual ~LoggerLink() = default;

  virtual std::string version() = 0;
  virtual void setOptions(const LinkOptions& options) = 0;

  virtual OpenStatus openSerial(int port, const std::string& lineSettings) = 0;
  virtual void closeSerial() = 0;
  // Tries `attempts` times, each for at most `attemptSeconds`.
  virtual OpenStatus openNetwork(const std::string& address, const std::string& port, int attempts,
                                 double attemptSeconds) = 0;
  virtual void closeNetwork() = 0;
  // Calls and logs in; the line stays open only when connected.
  virtual DialResult dial(const DialRequest& request) = 0;
  virtual void hangUp() = 0;

  // True when the command went out.
  virtual bool send(LoggerCommand command, int32_t number, const std::string& text1,
                    const std::string& text2) = 0;
  // The reply to the last command sent.
  virtual LoggerReply receive() = 0;

  // The logger's commands as the session sends them.
  bool readClock() { return send(LoggerCommand::ClockRead, 0, "", ""); }
  bool setClock(int32_t number, const std::string& date, const std::string& time) {
    return send(LoggerCommand::ClockSet, number, date, time);
  }
  bool listFiles(const std::string& mask) { return send(LoggerCommand::List, 0, mask, ""); }
  bool openFile(const std::string& path) { return send(LoggerCommand::Open, 0, path, ""); }
  bool requestPacket(int32_t number) { return send(LoggerCommand::Packet, number, "", ""); }
  bool deleteFile(const std::string& name) { return send(LoggerCommand::Delete, 0, name, ""); }

  // Waits while the window keeps processing events.
  virtual void pause(double seconds) = 0;
  // The time of day in ms, for the connection log's stamps.
  virtual int32_t timeOfDayMs() = 0;
  // "hh:mm:ss:cc".
  virtual std::string msToTime(int32_t ms) = 0;

  // The latest frames in readable form.
  virtual std::string lastReceivedFrame() = 0;
  virtual std::string lastSentFrame() = 0;
  // False once the line of that kind is lost, or when none of that kind is open.
  virtual bool serialConnected() = 0;
  virtual bool modemConnected() = 0;
  virtual bool networkConnected() = 0;
};

}  // namespace vz
