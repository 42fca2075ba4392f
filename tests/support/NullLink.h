#pragma once

#include "base/TimeText.h"
#include "platform/LoggerLink.h"

namespace vz::test {

// A link that reaches nothing: every open fails, nothing is connected.
class NullLink : public LoggerLink {
 public:
  std::string Version() override { return "0.0.0"; }
  void OpenDirect(float, const std::string&, int16_t&, int16_t& status) override { status = 2; }
  void CloseDirect() override {}
  void SetOptions(int32_t, uint8_t, int32_t) override {}
  int16_t Send(LoggerCommand, int32_t, const std::string&, const std::string&) override { return -1; }
  void TimeToMs(const std::string&, int32_t& ms) override { ms = 0; }
  std::string MsToTime(int32_t ms, bool) override { return msToTimeText(ms); }
  LoggerReply Receive() override { return LoggerReply{-1}; }
  int16_t DialModem(const std::string&, const std::string&, uint8_t, const std::string&, uint8_t, uint8_t&,
                    std::string&, std::string&, int16_t, uint8_t, const std::string&) override {
    return 2;
  }
  void HangUp() override {}
  void Pause(double) override {}
  void OpenLan(const std::string&, const std::string&, double, int16_t&, double, int16_t& status) override {
    status = 3;
  }
  void CloseLan(int16_t) override {}
  std::string RxText() override { return {}; }
  std::string TxText() override { return {}; }
  bool ModemConnected() override { return false; }
  bool DirectConnected() override { return false; }
  bool LanConnected() override { return false; }
};

}  // namespace vz::test
