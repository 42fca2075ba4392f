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

  std::string version() override;
  void setOptions(const LinkOptions& options) override;
  OpenStatus openSerial(int port, const std::string& lineSettings) override;
  void closeSerial() override;
  OpenStatus openNetwork(const std::string& address, const std::string& port, int attempts,
                         double attemptSeconds) override;
  void closeNetwork() override;
  DialResult dial(const DialRequest& request) override;
  void hangUp() override;
  bool send(LoggerCommand command, int32_t number, const std::string& text1,
            const std::string& text2) override;
  LoggerReply receive() override;
  void pause(double seconds) override;
  int32_t timeOfDayMs() override;
  std::string msToTime(int32_t ms) override;
  std::string lastReceivedFrame() override;
  std::string lastSentFrame() override;
  bool serialConnected() override;
  bool modemConnected() override;
  bool networkConnected() override;

  // Checked while a modem call is being set up; true cancels it (DialStatus::Cancelled). The program
  // ending cancels too.
  void setCancelCheck(std::function<bool()> cancel) { m_cancel = std::move(cancel); }

  // How long receive waits for a whole reply frame (setOptions sets it in whole seconds).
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
