#include "session/link/AsioLoggerLink.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <asio.hpp>

#include "base/TimeText.h"
#include "platform/Host.h"
#include "platform/PacketPath.h"
#include "session/link/AsioTransports.h"
#include "session/link/ModemDialogue.h"

namespace vz {
namespace {

constexpr const char* kVersion = "1.0.0";

// The few words the link itself says about a call, in Dutch or English.
std::string dialText(int16_t status, const std::string& result, bool dutch) {
  std::string text;
  switch (status) {
    case DialStatus::Connected:
      text = dutch ? "Verbonden" : "Connected";
      break;
    case DialStatus::WrongPassword:
      text = dutch ? "Wachtwoord geweigerd" : "Password refused";
      break;
    case DialStatus::NoModem:
      text = dutch ? "Modem antwoordt niet" : "Modem does not answer";
      break;
    case DialStatus::Cancelled:
      text = dutch ? "Afgebroken" : "Cancelled";
      break;
    case DialStatus::NoNumber:
      text = dutch ? "Geen nummer" : "No number";
      break;
    case DialStatus::PortMissing:
    case DialStatus::PortInUse:
    case DialStatus::PortHeldByLink:
    case DialStatus::PortUnavailable:
      text = dutch ? "Poort niet bruikbaar" : "Port not usable";
      break;
    default:
      text = dutch ? "Geen verbinding" : "No connection";
      break;
  }
  return result.empty() ? text : text + " (" + result + ")";
}

}  // namespace

AsioLoggerLink::AsioLoggerLink(Host& host) : m_host(host), m_channel(m_io, host) {}

AsioLoggerLink::~AsioLoggerLink() {
  closeLine();
}

void AsioLoggerLink::closeLine() {
  m_channel.close();
  m_kind = Kind::None;
  m_refusal.reset();
}

std::string AsioLoggerLink::Version() {
  return kVersion;
}

void AsioLoggerLink::SetOptions(int32_t value1, uint8_t value2, int32_t languageFlag) {
  // value1: seconds a reply may take; value2: seconds a modem may take to answer a command.
  m_replyTimeout = value1 >= 1 && value1 <= 120 ? value1 : 5.0;
  m_answerTimeout = value2 >= 1 && value2 <= 120 ? value2 : 5.0;
  m_dutch = languageFlag == 1;
}

void AsioLoggerLink::OpenDirect(float port, const std::string& lineSettings, int16_t& connectFlag,
                                int16_t& status) {
  connectFlag = 0;
  if (m_kind != Kind::None) {
    status = OpenStatus::InUse;
    return;
  }
  LineSettings settings;
  if (!parseLineSettings(lineSettings, settings) || !std::isfinite(port) || port < 1 || port > 255) {
    status = !std::isfinite(port) || port < 1 || port > 255 ? OpenStatus::NotFound : OpenStatus::Failed;
    return;
  }
  auto serial = std::make_unique<SerialTransport>(m_io);
  std::error_code ec;
  switch (serial->open(serialDevicePath(static_cast<int>(std::lround(port))), settings, ec)) {
    case SerialOpenResult::Ok:
      break;
    case SerialOpenResult::Missing:
      status = OpenStatus::NotFound;
      return;
    case SerialOpenResult::InUse:
      status = OpenStatus::InUse;
      return;
    default:
      status = OpenStatus::Failed;
      return;
  }
  m_channel.attach(std::move(serial));
  m_kind = Kind::Direct;
  connectFlag = 1;
  status = OpenStatus::Open;
}

void AsioLoggerLink::CloseDirect() {
  if (m_kind == Kind::Direct) closeLine();
}

VZ_PACKET_PATH int16_t AsioLoggerLink::Send(LoggerCommand command, int32_t number, const std::string& text1,
                                            const std::string& text2) {
  if (m_kind == Kind::None) return -1;
  m_refusal.reset();
  return m_channel.send(Frame{code(command), 0, number, text1, text2});
}

void AsioLoggerLink::TimeToMs(const std::string& text, int32_t& ms) {
  if (text.empty()) {
    ms = static_cast<int32_t>(std::llround(m_host.now().secondsSinceMidnight() * 1000.0));
    return;
  }
  if (!timeTextToMs(text, ms)) ms = 0;
}

std::string AsioLoggerLink::MsToTime(int32_t ms, bool) {
  return msToTimeText(ms);
}

VZ_PACKET_PATH LoggerReply AsioLoggerLink::Receive() {
  Frame reply;
  // A refusal is the logger's last word on a command: asking again before the next command
  // gets it at once instead of waiting out the reply time for a reply that cannot come.
  int16_t status = ReceiveStatus::Ok;
  if (m_kind == Kind::None)
    status = ReceiveStatus::Closed;
  else if (m_refusal)
    reply = *m_refusal;
  else
    status = m_channel.receive(reply, m_replyTimeout);
  if (status == ReceiveStatus::Ok && reply.kind == code(ReplyType::Nak)) m_refusal = reply;
  if (status != ReceiveStatus::Ok) return LoggerReply{status};
  return LoggerReply{status, static_cast<ReplyType>(reply.kind), reply.number, std::move(reply.text1),
                     std::move(reply.text2)};
}

int16_t AsioLoggerLink::DialModem(const std::string& number, const std::string& password, uint8_t port,
                                  const std::string& lineSettings, uint8_t waitSeconds, uint8_t& redial,
                                  std::string& loggerTime, std::string& text, int16_t, uint8_t speakerVolume,
                                  const std::string& blacklistReset) {
  const uint8_t maxDials = redial;
  redial = 0;
  loggerTime.clear();
  auto finish = [&](int16_t status, const std::string& result) {
    text = dialText(status, result, m_dutch);
    return status;
  };
  if (m_kind != Kind::None) return finish(DialStatus::PortHeldByLink, {});
  const std::string dialString = cleanDialString(number);
  if (dialString.empty()) return finish(DialStatus::NoNumber, {});
  LineSettings settings;
  if (!parseLineSettings(lineSettings, settings)) return finish(DialStatus::Failed, {});

  auto serial = std::make_unique<SerialTransport>(m_io);
  std::error_code ec;
  switch (serial->open(serialDevicePath(port), settings, ec)) {
    case SerialOpenResult::Ok:
      break;
    case SerialOpenResult::Missing:
      return finish(DialStatus::PortMissing, {});
    case SerialOpenResult::InUse:
      return finish(DialStatus::PortInUse, {});
    default:
      return finish(DialStatus::PortUnavailable, {});
  }
  m_channel.attach(std::move(serial));
  m_kind = Kind::Modem;
  m_channel.setAbortCheck([this] { return m_host.ending() || (m_cancel && m_cancel()); });
  ModemDialogue modem(m_channel, m_host, m_answerTimeout, m_replyTimeout);

  int16_t status = modem.prepare(settings, speakerVolume, blacklistReset, waitSeconds);
  if (status == DialStatus::Connected) status = modem.dial(dialString, waitSeconds, maxDials, redial);
  if (status == DialStatus::Connected) {
    m_channel.setCarrierWatch(true);
    m_channel.takeAbortCheck();
    status = modem.login(password, loggerTime);
    if (status != DialStatus::Connected) modem.hangUp();
  }
  m_channel.takeAbortCheck();
  if (status != DialStatus::Connected) closeLine();
  return finish(status, modem.lastResult());
}

void AsioLoggerLink::HangUp() {
  if (m_kind != Kind::Modem) return;
  ModemDialogue modem(m_channel, m_host, m_answerTimeout, m_replyTimeout);
  modem.hangUp();
  closeLine();
}

VZ_PACKET_PATH void AsioLoggerLink::Pause(double seconds) {
  m_host.wait(seconds);
}

void AsioLoggerLink::OpenLan(const std::string& address, const std::string& port, double value1,
                             int16_t& connectFlag, double value2, int16_t& status) {
  // value1: connection attempts; value2: seconds each attempt may take.
  connectFlag = 0;
  if (m_kind != Kind::None) {
    status = OpenStatus::InUse;
    return;
  }
  std::string host = address;
  host.erase(std::remove(host.begin(), host.end(), ' '), host.end());
  std::string portText = port;
  portText.erase(std::remove(portText.begin(), portText.end(), ' '), portText.end());
  if (host.empty() || portText.empty() || portText.size() > 5 ||
      portText.find_first_not_of("0123456789") != std::string::npos || std::stoul(portText) < 1 ||
      std::stoul(portText) > 65535) {
    status = OpenStatus::BadAddress;
    return;
  }
  const int attempts = std::isfinite(value1) ? std::clamp(static_cast<int>(std::lround(value1)), 1, 10) : 1;
  const double timeout = std::isfinite(value2) && value2 >= 1 ? std::min(value2, 120.0) : 15.0;

  std::vector<asio::ip::tcp::endpoint> endpoints;
  std::error_code ec;
  const auto numeric = asio::ip::make_address(host, ec);
  if (!ec) {
    endpoints.emplace_back(numeric, static_cast<unsigned short>(std::stoul(portText)));
  } else {
    // A host name: looked up with the window kept alive.
    asio::ip::tcp::resolver resolver(m_io);
    bool resolved = false;
    resolver.async_resolve(host, portText, [&](std::error_code e, asio::ip::tcp::resolver::results_type r) {
      ec = e;
      for (const auto& entry : r) endpoints.push_back(entry.endpoint());
      resolved = true;
    });
    if (!m_channel.pump([&] { return resolved; }, timeout)) {
      resolver.cancel();
      m_channel.pump([&] { return resolved; }, 1.0);
    }
    if (!resolved || ec || endpoints.empty()) {
      status = OpenStatus::NotFound;
      return;
    }
  }

  for (int attempt = 0; attempt < attempts; ++attempt) {
    if (attempt > 0) m_host.wait(0.5);
    asio::ip::tcp::socket socket(m_io);
    bool done = false;
    asio::async_connect(socket, endpoints, [&](std::error_code e, const asio::ip::tcp::endpoint&) {
      ec = e;
      done = true;
    });
    // Sleeps on the socket until the connection is made or refused.
    const auto connecting = [&socket] {
      return LinkChannel::Watch{socket.is_open() ? static_cast<int>(socket.native_handle()) : -1, true};
    };
    if (!m_channel.pumpOn(
            connecting, [&] { return done; }, timeout)) {
      std::error_code ignored;
      socket.close(ignored);
      m_channel.pump([&] { return done; }, 1.0);
      continue;
    }
    if (ec) continue;
    m_channel.attach(std::make_unique<TcpTransport>(std::move(socket)));
    m_kind = Kind::Lan;
    connectFlag = 1;
    status = OpenStatus::Open;
    return;
  }
  status = OpenStatus::Failed;
}

void AsioLoggerLink::CloseLan(int16_t) {
  if (m_kind == Kind::Lan) closeLine();
}

std::string AsioLoggerLink::RxText() {
  return m_channel.rxText();
}

std::string AsioLoggerLink::TxText() {
  return m_channel.txText();
}

VZ_PACKET_PATH bool AsioLoggerLink::ModemConnected() {
  return m_kind == Kind::Modem && m_channel.connected();
}

VZ_PACKET_PATH bool AsioLoggerLink::DirectConnected() {
  return m_kind == Kind::Direct && m_channel.connected();
}

VZ_PACKET_PATH bool AsioLoggerLink::LanConnected() {
  return m_kind == Kind::Lan && m_channel.connected();
}

}  // namespace vz
