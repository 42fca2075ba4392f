/*
 * Supplies the two byte transports the link channel reads and writes: a TCP socket and a serial
 * port, each driven without blocking through its raw descriptor. Both share helpers that retry on
 * EINTR, report "nothing ready now" as zero bytes with the line still up, and report a close or
 * any other error as the end of the line. A serial port is found with serialDevicePath, its
 * settings text is checked with parseLineSettings, and SerialTransport::open must succeed first;
 * until then, and after close, read and write report the line ended.
 */
#include "session/link/AsioTransports.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "platform/PacketPath.h"

namespace vz {
namespace {

// Read and write on a descriptor opened for non-blocking use: a socket's (without the
// signal a closed peer would raise) or a serial port's.
VZ_PACKET_PATH LineIo readDescriptor(int fd, char* buffer, size_t size, bool socket) {
  for (;;) {
    const ssize_t n = socket ? ::recv(fd, buffer, size, 0) : ::read(fd, buffer, size);
    if (n > 0) return {static_cast<size_t>(n), false};
    if (n == 0) return {0, true};  // the peer closed, or the port hung up
    if (errno == EINTR) continue;
    // With a non-blocking descriptor, EAGAIN or EWOULDBLOCK only means the caller must wait; {0,
    // false} keeps the line up, while any other error ends it.
    return {0, errno != EAGAIN && errno != EWOULDBLOCK};
  }
}

VZ_PACKET_PATH LineIo writeDescriptor(int fd, std::string_view bytes, bool socket) {
  for (;;) {
    const ssize_t n = socket ? ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL)
                             : ::write(fd, bytes.data(), bytes.size());
    // A partial write returns its count; the caller resends from there.
    if (n >= 0) return {static_cast<size_t>(n), false};
    if (errno == EINTR) continue;
    return {0, errno != EAGAIN && errno != EWOULDBLOCK};
  }
}

}  // namespace

// The error_code overloads keep a failed option from throwing. Non-blocking mode is needed because
// read and write go straight to the descriptor and must never stall the window thread.
TcpTransport::TcpTransport(asio::ip::tcp::socket socket) : m_socket(std::move(socket)) {
  std::error_code ec;
  m_socket.set_option(asio::ip::tcp::no_delay(true), ec);
  m_socket.set_option(asio::socket_base::keep_alive(true), ec);
  m_socket.non_blocking(true, ec);
}

TcpTransport::~TcpTransport() {
  TcpTransport::close();
}

VZ_PACKET_PATH bool TcpTransport::isOpen() const {
  return m_socket.is_open();
}

VZ_PACKET_PATH LineIo TcpTransport::read(char* buffer, size_t size) {
  if (!m_socket.is_open()) return {0, true};
  return readDescriptor(m_socket.native_handle(), buffer, size, true);
}

VZ_PACKET_PATH LineIo TcpTransport::write(std::string_view bytes) {
  if (!m_socket.is_open()) return {0, true};
  return writeDescriptor(m_socket.native_handle(), bytes, true);
}

void TcpTransport::close() {
  std::error_code ec;
  if (m_socket.is_open()) {
    // Shutdown before close lets the peer see the connection end; errors are ignored because the
    // socket is being dropped anyway.
    m_socket.shutdown(asio::ip::tcp::socket::shutdown_both, ec);
    m_socket.close(ec);
  }
}

// -1 when closed, which the channel's Watch takes as "no descriptor to sleep on".
int TcpTransport::nativeHandle() {
  return m_socket.is_open() ? m_socket.native_handle() : -1;
}

// Splits on commas and trims each field; five fields mean a leading GSM mode letter. For example,
// "a, 9600, e, 7, 2" gives gsmMode 'A', baud 9600, parity 'E', 7 data bits and 2 stop bits. On any
// failure `out` is left as it was.
bool parseLineSettings(const std::string& text, LineSettings& out) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, ',');) {
    while (!part.empty() && std::isspace(static_cast<unsigned char>(part.back()))) part.pop_back();
    while (!part.empty() && std::isspace(static_cast<unsigned char>(part.front()))) part.erase(0, 1);
    parts.push_back(part);
  }
  LineSettings s;
  if (parts.size() == 5) {
    const std::string mode = parts.front();
    if (mode != "A" && mode != "a" && mode != "D" && mode != "d") return false;
    s.gsmMode = static_cast<char>(std::toupper(static_cast<unsigned char>(mode[0])));
    parts.erase(parts.begin());
  }
  if (parts.size() != 4) return false;
  auto number = [](const std::string& t, unsigned& v) {
    // Digits only, and at most seven of them, so stoul never throws and the value always fits in
    // unsigned.
    if (t.empty() || t.size() > 7 || t.find_first_not_of("0123456789") != std::string::npos) return false;
    v = static_cast<unsigned>(std::stoul(t));
    return true;
  };
  if (!number(parts[0], s.baud) || !number(parts[2], s.dataBits) || !number(parts[3], s.stopBits))
    return false;
  static const unsigned rates[] = {300, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
  // Only the listed rates pass; "14400" is refused even though it parses.
  if (std::find(std::begin(rates), std::end(rates), s.baud) == std::end(rates)) return false;
  if (parts[1].size() != 1) return false;
  s.parity = static_cast<char>(std::toupper(static_cast<unsigned char>(parts[1][0])));
  if (s.parity != 'N' && s.parity != 'E' && s.parity != 'O') return false;
  if (s.dataBits != 7 && s.dataBits != 8) return false;
  if (s.stopBits != 1 && s.stopBits != 2) return false;
  out = s;
  return true;
}

// Port 3 gives the value of VERUZUDIVE_COM3 when it is set and non-empty, else /dev/ttyS2.
std::string serialDevicePath(int port) {
  if (port < 1) return {};
  const std::string var = "VERUZUDIVE_COM" + std::to_string(port);
  if (const char* dev = std::getenv(var.c_str()); dev != nullptr && *dev != '\0') return dev;
  return "/dev/ttyS" + std::to_string(port - 1);
}

SerialTransport::SerialTransport(asio::io_context& io) : m_port(io) {}

SerialTransport::~SerialTransport() {
  SerialTransport::close();
}

SerialOpenResult SerialTransport::open(const std::string& device, const LineSettings& settings,
                                       std::error_code& ec) {
  ec.clear();
  // A missing device is reported as Missing before any open is tried; when the existence check
  // itself fails, its error is kept in ec.
  if (device.empty() || !std::filesystem::exists(device, ec)) {
    if (!ec) ec = std::make_error_code(std::errc::no_such_file_or_directory);
    return SerialOpenResult::Missing;
  }
  m_port.open(device, ec);
  if (ec) {
    if (ec == std::errc::no_such_file_or_directory || ec == std::errc::no_such_device)
      return SerialOpenResult::Missing;
    if (ec == std::errc::device_or_resource_busy) return SerialOpenResult::InUse;
    return SerialOpenResult::Unavailable;
  }
  // The lock, exclusive mode, flush and non-blocking flag are applied to the raw descriptor,
  // beside Asio's own options.
  const int fd = m_port.native_handle();
  // A program started from here must not inherit the port, nor its lock.
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  // Another program (or another open of this link) holding the port makes it busy; the
  // lock goes with the descriptor when the port is closed.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // errno is read before close, which could change it.
    ec = std::error_code(errno, std::generic_category());
    close();
    return SerialOpenResult::InUse;
  }
  ::ioctl(fd, TIOCEXCL);
  using sp = asio::serial_port_base;
  // Any letter other than E or O becomes no parity; parseLineSettings lets only N, E and O
  // through.
  const auto parity = settings.parity == 'E'   ? sp::parity::even
                      : settings.parity == 'O' ? sp::parity::odd
                                               : sp::parity::none;
  // Each option is set only while no earlier one has failed, so ec holds the first failure, which
  // closes the port and gives BadSettings.
  m_port.set_option(sp::baud_rate(settings.baud), ec);
  if (!ec) m_port.set_option(sp::character_size(settings.dataBits), ec);
  if (!ec) m_port.set_option(sp::parity(parity), ec);
  if (!ec)
    m_port.set_option(sp::stop_bits(settings.stopBits == 2 ? sp::stop_bits::two : sp::stop_bits::one), ec);
  if (!ec) m_port.set_option(sp::flow_control(sp::flow_control::none), ec);
  if (ec) {
    close();
    return SerialOpenResult::BadSettings;
  }
  ::tcflush(fd, TCIOFLUSH);
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  // ec is still clear here.
  return SerialOpenResult::Ok;
}

VZ_PACKET_PATH bool SerialTransport::isOpen() const {
  return m_port.is_open();
}

VZ_PACKET_PATH LineIo SerialTransport::read(char* buffer, size_t size) {
  if (!m_port.is_open()) return {0, true};
  return readDescriptor(m_port.native_handle(), buffer, size, false);
}

VZ_PACKET_PATH LineIo SerialTransport::write(std::string_view bytes) {
  if (!m_port.is_open()) return {0, true};
  return writeDescriptor(m_port.native_handle(), bytes, false);
}

// A second call does nothing, because the port is only closed while it is open.
void SerialTransport::close() {
  std::error_code ec;
  if (m_port.is_open()) {
    m_port.close(ec);
  }
}

int SerialTransport::nativeHandle() {
  return m_port.is_open() ? m_port.native_handle() : -1;
}

}  // namespace vz
