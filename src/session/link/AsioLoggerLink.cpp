/*
 * Opens one line to a logger, either serial, dialed by modem or over TCP, on one asio channel, and
 * exchanges command and reply frames over it. m_kind tells which line is open: every open refuses
 * while another line is open, and each close acts only on its own kind, with closeLine resetting
 * channel, kind and remembered refusal together. A Nak reply is remembered by receive and replayed
 * until send starts the next command. The timeouts from setOptions feed receive and the modem
 * dialogue used by dial and hangUp.
 */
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
std::string dialText(DialStatus status, const std::string& result, bool dutch) {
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
    // Any status not named, Failed among them, reads as no connection.
    default:
      text = dutch ? "Geen verbinding" : "No connection";
      break;
  }
  // The modem's last result follows in brackets: status Connected with result R gives "Connected
  // (R)".
  return result.empty() ? text : text + " (" + result + ")";
}

}  // namespace

AsioLoggerLink::AsioLoggerLink(Host& host) : m_host(host), m_channel(m_io, host) {}

AsioLoggerLink::~AsioLoggerLink() {
  // Closes whatever line is open; closeLine itself sends no hang-up to a modem.
  closeLine();
}

void AsioLoggerLink::closeLine() {
  m_channel.close();
  m_kind = Kind::None;
  // Dropping the refusal keeps a Nak from an earlier line from being replayed on the next one.
  m_refusal.reset();
}

std::string AsioLoggerLink::version() {
  return kVersion;
}

void AsioLoggerLink::setOptions(const LinkOptions& options) {
  // Values outside 1 to 120 seconds, NaN included since its comparisons are false, fall back to 5:
  // 0.5 gives 5.0, 60 stays 60.
  m_replyTimeout = options.replySeconds >= 1 && options.replySeconds <= 120 ? options.replySeconds : 5.0;
  m_answerTimeout = options.answerSeconds >= 1 && options.answerSeconds <= 120 ? options.answerSeconds : 5.0;
  m_dutch = options.dutch;
}

OpenStatus AsioLoggerLink::openSerial(int port, const std::string& lineSettings) {
  if (m_kind != Kind::None) return OpenStatus::InUse;
  if (port < 1 || port > 255) return OpenStatus::NotFound;
  LineSettings settings;
  // Unreadable line settings fail before any device is opened.
  if (!parseLineSettings(lineSettings, settings)) return OpenStatus::Failed;
  auto serial = std::make_unique<SerialTransport>(m_io);
  std::error_code ec;
  switch (serial->open(serialDevicePath(port), settings, ec)) {
    case SerialOpenResult::Ok:
      break;
    case SerialOpenResult::Missing:
      return OpenStatus::NotFound;
    case SerialOpenResult::InUse:
      return OpenStatus::InUse;
    default:
      return OpenStatus::Failed;
  }
  // The channel takes the transport only after it opened; on any earlier return the unique_ptr
  // destroys it.
  m_channel.attach(std::move(serial));
  m_kind = Kind::Direct;
  return OpenStatus::Open;
}

void AsioLoggerLink::closeSerial() {
  if (m_kind == Kind::Direct) closeLine();
}

VZ_PACKET_PATH bool AsioLoggerLink::send(LoggerCommand command, int32_t number, const std::string& text1,
                                         const std::string& text2) {
  if (m_kind == Kind::None) return false;
  // A new command ends the remembered refusal, so receive waits for this command's reply.
  m_refusal.reset();
  return m_channel.send(Frame{code(command), 0, number, text1, text2});
}

int32_t AsioLoggerLink::timeOfDayMs() {
  // Rounded to the nearest millisecond: 3661.2345 seconds gives 3661235.
  return static_cast<int32_t>(std::llround(m_host.now().secondsSinceMidnight() * 1000.0));
}

std::string AsioLoggerLink::msToTime(int32_t ms) {
  return msToTimeText(ms);
}

VZ_PACKET_PATH LoggerReply AsioLoggerLink::receive() {
  Frame reply;
  // A refusal is the logger's last word on a command: asking again before the next command
  // gets it at once instead of waiting out the reply time for a reply that cannot come.
  ReceiveStatus status = ReceiveStatus::Ok;
  // With no line open, receive reports Closed at once without waiting.
  if (m_kind == Kind::None)
    status = ReceiveStatus::Closed;
  else if (m_refusal)
    reply = *m_refusal;
  else
    status = m_channel.receive(reply, m_replyTimeout);
  // The Nak is stored whether freshly received or replayed, so it holds until the next send.
  if (status == ReceiveStatus::Ok && reply.kind == code(ReplyType::Nak)) m_refusal = reply;
  if (status != ReceiveStatus::Ok) return LoggerReply{status};
  return LoggerReply{status, static_cast<ReplyType>(reply.kind), reply.number, std::move(reply.text1),
                     std::move(reply.text2)};
}

DialResult AsioLoggerLink::dial(const DialRequest& request) {
  DialResult out;
  // Every return goes through finish, so status and text are always set together.
  auto finish = [&](DialStatus status, const std::string& result) {
    out.status = status;
    out.text = dialText(status, result, m_dutch);
    return out;
  };
  if (m_kind != Kind::None) return finish(DialStatus::PortHeldByLink, {});
  const std::string dialString = cleanDialString(request.number);
  // A number that cleans to nothing fails before the port is touched.
  if (dialString.empty()) return finish(DialStatus::NoNumber, {});
  LineSettings settings;
  if (!parseLineSettings(request.lineSettings, settings)) return finish(DialStatus::Failed, {});

  auto serial = std::make_unique<SerialTransport>(m_io);
  std::error_code ec;
  switch (serial->open(serialDevicePath(request.port), settings, ec)) {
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
  // Lets the host ending, or a set m_cancel returning true, break off the modem steps.
  m_channel.setAbortCheck([this] { return m_host.ending() || (m_cancel && m_cancel()); });
  ModemDialogue modem(m_channel, m_host, m_answerTimeout, m_replyTimeout);

  // Prepare, dial and login each run only after the step before returned Connected.
  DialStatus status =
      modem.prepare(settings, request.speakerVolume, request.blacklistReset, request.waitSeconds);
  if (status == DialStatus::Connected)
    status = modem.dial(dialString, request.waitSeconds, request.maxDials, out.dials);
  if (status == DialStatus::Connected) {
    // Carrier watching starts only once dialing has connected.
    m_channel.setCarrierWatch(true);
    m_channel.takeAbortCheck();
    status = modem.login(request.password, out.loggerTime);
    // A refused login hangs up the call before the line is closed below.
    if (status != DialStatus::Connected) modem.hangUp();
  }
  m_channel.takeAbortCheck();
  // Any failure closes the line, so m_kind goes back to None and the port is free for the next
  // try.
  if (status != DialStatus::Connected) closeLine();
  return finish(status, modem.lastResult());
}

void AsioLoggerLink::hangUp() {
  // Does nothing unless a modem line is open.
  if (m_kind != Kind::Modem) return;
  ModemDialogue modem(m_channel, m_host, m_answerTimeout, m_replyTimeout);
  modem.hangUp();
  closeLine();
}

VZ_PACKET_PATH void AsioLoggerLink::pause(double seconds) {
  m_host.wait(seconds);
}

OpenStatus AsioLoggerLink::openNetwork(const std::string& address, const std::string& port, int attempts,
                                       double attemptSeconds) {
  if (m_kind != Kind::None) return OpenStatus::InUse;
  std::string host = address;
  // Spaces are removed from address and port: "80 80" becomes "8080".
  host.erase(std::remove(host.begin(), host.end(), ' '), host.end());
  std::string portText = port;
  portText.erase(std::remove(portText.begin(), portText.end(), ' '), portText.end());
  // The digit and length checks run before stoul, so stoul neither throws nor overflows; "0",
  // "70000" or "8a" give BadAddress.
  if (host.empty() || portText.empty() || portText.size() > 5 ||
      portText.find_first_not_of("0123456789") != std::string::npos || std::stoul(portText) < 1 ||
      std::stoul(portText) > 65535) {
    return OpenStatus::BadAddress;
  }
  // Attempts are held to 1 to 10; attempt seconds below 1, infinite or NaN become 15, and above
  // 120 are cut to 120.
  const int tries = std::clamp(attempts, 1, 10);
  const double timeout =
      std::isfinite(attemptSeconds) && attemptSeconds >= 1 ? std::min(attemptSeconds, 120.0) : 15.0;

  std::vector<asio::ip::tcp::endpoint> endpoints;
  std::error_code ec;
  // A numeric address needs no name lookup.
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
    // On timeout the lookup is cancelled and pumped up to one more second, so the handler, which
    // writes to these locals by reference, runs before they leave scope.
    if (!m_channel.pump([&] { return resolved; }, timeout)) {
      resolver.cancel();
      m_channel.pump([&] { return resolved; }, 1.0);
    }
    if (!resolved || ec || endpoints.empty()) return OpenStatus::NotFound;
  }

  for (int attempt = 0; attempt < tries; ++attempt) {
    // Half a second between connect attempts.
    if (attempt > 0) m_host.wait(0.5);
    asio::ip::tcp::socket socket(m_io);
    bool done = false;
    asio::async_connect(socket, endpoints, [&](std::error_code e, const asio::ip::tcp::endpoint&) {
      ec = e;
      done = true;
    });
    // Sleeps on the socket until the connection is made or refused.
    const auto connecting = [&socket] {
      // Handle -1 when the socket is not open.
      return LinkChannel::Watch{socket.is_open() ? static_cast<int>(socket.native_handle()) : -1, true};
    };
    if (!m_channel.pumpOn(
            connecting, [&] { return done; }, timeout)) {
      // Closing the socket cancels the connect; the short pump lets the handler run before socket
      // and done go out of scope, and the attempt counts as failed.
      std::error_code ignored;
      socket.close(ignored);
      m_channel.pump([&] { return done; }, 1.0);
      continue;
    }
    // A refused or failed connect moves on to the next attempt.
    if (ec) continue;
    m_channel.attach(std::make_unique<TcpTransport>(std::move(socket)));
    m_kind = Kind::Lan;
    return OpenStatus::Open;
  }
  // Every attempt failed or timed out.
  return OpenStatus::Failed;
}

void AsioLoggerLink::closeNetwork() {
  // Leaves a serial or modem line open.
  if (m_kind == Kind::Lan) closeLine();
}

std::string AsioLoggerLink::lastReceivedFrame() {
  return m_channel.rxText();
}

std::string AsioLoggerLink::lastSentFrame() {
  return m_channel.txText();
}

VZ_PACKET_PATH bool AsioLoggerLink::modemConnected() {
  // Both kind and channel state must agree: serialConnected is false while a modem line is up.
  return m_kind == Kind::Modem && m_channel.connected();
}

VZ_PACKET_PATH bool AsioLoggerLink::serialConnected() {
  return m_kind == Kind::Direct && m_channel.connected();
}

VZ_PACKET_PATH bool AsioLoggerLink::networkConnected() {
  return m_kind == Kind::Lan && m_channel.connected();
}

}  // namespace vz
