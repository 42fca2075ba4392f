#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <asio/io_context.hpp>

#include "platform/LoggerLink.h"
#include "session/link/LinkChannel.h"

namespace vz {

class Host;

// The logger link over Asio: TCP, a direct serial line, or a Hayes modem on a serial
// line, all speaking the framed stop-and-wait protocol of docs/logger-protocol.md.
// Runs on the window thread: every wait goes through the host or lets it process events.
class AsioLoggerLink : public LoggerLink {
 public:
  explicit AsioLoggerLink(Host& host);
  ~AsioLoggerLink() override;
  AsioLoggerLink(const AsioLoggerLink&) = delete;
  AsioLoggerLink& operator=(const AsioLoggerLink&) = delete;

  std::string Version() override;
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
  std::string RxText() override;
  std::string TxText() override;
  bool ModemConnected() override;
  bool DirectConnected() override;
  bool LanConnected() override;

  // Checked while a modem call is being set up; true cancels it (status 8). The program
  // ending cancels too.
  void setCancelCheck(std::function<bool()> cancel) { m_cancel = std::move(cancel); }

  // How long Receive waits for a whole reply frame (SetOptions sets it in whole seconds).
  void setReplyTimeout(double seconds) { m_replyTimeout = seconds; }
  double replyTimeout() const { return m_replyTimeout; }

 private:
  enum class Kind { None, Direct, Modem, Lan };

  void closeLine();

  Host& m_host;
  asio::io_context m_io;
  LinkChannel m_channel;
  Kind m_kind = Kind::None;
  double m_replyTimeout = 5.0;
  double m_answerTimeout = 5.0;
  bool m_dutch = false;
  std::function<bool()> m_cancel;
  std::optional<Frame> m_refusal;  // the refusal of the last command sent, once received
};

}  // namespace vz
