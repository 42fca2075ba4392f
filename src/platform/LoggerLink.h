#pragma once

#include <cstdint>
#include <string>

#include "platform/LinkStatus.h"
#include "platform/LoggerMessages.h"

namespace vz {

// The logger communication component: one instance carries every exchange with a
// data logger over a direct serial line, a Hayes modem or TCP/IP. Statuses are
// 16-bit, 0 meaning success. The operations keep the component's own names.
class LoggerLink {
 public:
  virtual ~LoggerLink() = default;

  // 1
  virtual std::string Version() = 0;
  // 2: status 0 open; 1 port in use, 2 port missing, other: configuration failure.
  virtual void OpenDirect(float port, const std::string& lineSettings, int16_t& connectFlag,
                          int16_t& status) = 0;
  // 3
  virtual void CloseDirect() = 0;
  // 4: called before every open; the third value is 1 for Dutch texts.
  virtual void SetOptions(int32_t value1, uint8_t value2, int32_t languageFlag) = 0;
  // 6: 0 when the command went out.
  virtual int16_t Send(LoggerCommand command, int32_t number, const std::string& text1,
                       const std::string& text2) = 0;
  // 7: an empty text yields the current time of day.
  virtual void TimeToMs(const std::string& text, int32_t& ms) = 0;
  // 8: "hh:mm:ss:cc".
  virtual std::string MsToTime(int32_t ms, bool flag) = 0;
  // 9: the reply to the last command sent. Its status: 0 ok, -1 port closed, 1 no reply in
  //    time, 2 packet length error, 3 CRC error (ReceiveStatus).
  virtual LoggerReply Receive() = 0;
  // 10: 0 connected and logged in; 1..12 and -1 as the connection set-up maps them.
  virtual int16_t DialModem(const std::string& number, const std::string& password, uint8_t port,
                            const std::string& lineSettings, uint8_t waitSeconds, uint8_t& redial,
                            std::string& loggerTime, std::string& text, int16_t connectFlag,
                            uint8_t speakerVolume, const std::string& blacklistReset) = 0;
  // 11
  virtual void HangUp() = 0;
  // 12: waits while the window keeps processing events.
  virtual void Pause(double seconds) = 0;
  // 13: status 0 open; -1, 1, 2 and other values are failures.
  virtual void OpenLan(const std::string& address, const std::string& port, double value1,
                       int16_t& connectFlag, double value2, int16_t& status) = 0;
  // 14
  virtual void CloseLan(int16_t value) = 0;
  // 16, 17: the latest frames in readable form.
  virtual std::string RxText() = 0;
  virtual std::string TxText() = 0;
  // 18, 19, 20: false once the connection is lost.
  virtual bool ModemConnected() = 0;
  virtual bool DirectConnected() = 0;
  virtual bool LanConnected() = 0;
};

}  // namespace vz
