/*
 * Stands in for a logger link in tests that must run without any device, modem or network. Each
 * open and dial reports failure, send refuses, receive reports a closed link, and every connection
 * query answers false. Only msToTime does real work, passing the value to the shared time-text
 * formatting.
 */
#pragma once

#include "base/TimeText.h"
#include "platform/LoggerLink.h"

namespace vz::test {

// A link that reaches nothing: every open fails, nothing is connected.
class NullLink : public LoggerLink {
 public:
  std::string version() override { return "0.0.0"; }
  void setOptions(const LinkOptions&) override {}
  OpenStatus openSerial(int, const std::string&) override { return OpenStatus::NotFound; }
  void closeSerial() override {}
  OpenStatus openNetwork(const std::string&, const std::string&, int, double) override {
    return OpenStatus::Failed;
  }
  void closeNetwork() override {}
  // The zero and the two empty braces fill the remaining DialResult members in declaration order.
  DialResult dial(const DialRequest&) override { return DialResult{DialStatus::NoModem, 0, {}, {}}; }
  void hangUp() override {}
  bool send(LoggerCommand, int32_t, const std::string&, const std::string&) override { return false; }
  LoggerReply receive() override { return LoggerReply{ReceiveStatus::Closed}; }
  void pause(double) override {}
  int32_t timeOfDayMs() override { return 0; }
  std::string msToTime(int32_t ms) override { return msToTimeText(ms); }
  std::string lastReceivedFrame() override { return {}; }
  std::string lastSentFrame() override { return {}; }
  bool serialConnected() override { return false; }
  bool modemConnected() override { return false; }
  bool networkConnected() override { return false; }
};

}  // namespace vz::test
