#pragma once

#include <string>

#include <asio.hpp>

#include "session/link/Transport.h"

namespace vz {

// A TCP connection, read and written without waiting. TCP_NODELAY is on: every frame is
// small and waits for its answer.
class TcpTransport : public Transport {
 public:
  explicit TcpTransport(asio::ip::tcp::socket socket);
  ~TcpTransport() override;

  bool isOpen() const override;
  LineIo read(char* buffer, size_t size) override;
  LineIo write(std::string_view bytes) override;
  void close() override;
  int nativeHandle() override;

 private:
  asio::ip::tcp::socket m_socket;
};

// Line settings as the program writes them: "19200,N,8,1", with "A," or "D," in front for
// a GSM modem's analogue or digital data call.
struct LineSettings {
  char gsmMode = 0;  // 0, 'A' or 'D'
  unsigned baud = 19200;
  char parity = 'N';  // N, E, O
  unsigned dataBits = 8;
  unsigned stopBits = 1;
};

// False when the text is not a line setting this link can make.
bool parseLineSettings(const std::string& text, LineSettings& out);

// Device of serial port n: the environment variable VERUZUDIVE_COM<n> when set, else
// /dev/ttyS<n-1>. Empty for a port below 1.
std::string serialDevicePath(int port);

enum class SerialOpenResult { Ok, Missing, InUse, Unavailable, BadSettings };

// A serial port held for this program alone (advisory lock and exclusive mode), in raw
// mode, with stale input dropped; read and written without waiting.
class SerialTransport : public Transport {
 public:
  explicit SerialTransport(asio::io_context& io);
  ~SerialTransport() override;

  SerialOpenResult open(const std::string& device, const LineSettings& settings, std::error_code& ec);

  bool isOpen() const override;
  LineIo read(char* buffer, size_t size) override;
  LineIo write(std::string_view bytes) override;
  void close() override;
  int nativeHandle() override;

 private:
  asio::serial_port m_port;
};

}  // namespace vz
