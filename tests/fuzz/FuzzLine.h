#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include <asio.hpp>

#include "session/link/Transport.h"

namespace vz::fuzz {

// A line that hands over the fuzzer's bytes in pieces of the given size as fast as they
// are read, then ends as a peer that closes; writes always go out.
class BytesLine : public Transport {
 public:
  BytesLine(asio::io_context& io, std::string bytes, size_t piece)
      : m_io(io), m_bytes(std::move(bytes)), m_piece(std::max<size_t>(1, piece)) {}

  bool isOpen() const override { return m_open; }
  void asyncWrite(std::shared_ptr<const std::string>, std::function<void(std::error_code)> done) override {
    asio::post(m_io, [done] { done({}); });
  }
  void asyncRead(std::function<void(std::error_code, std::string_view)> handler) override {
    if (m_at >= m_bytes.size()) {
      asio::post(m_io, [handler] { handler(asio::error::eof, {}); });
      return;
    }
    const size_t n = std::min(m_piece, m_bytes.size() - m_at);
    const std::string_view piece = std::string_view(m_bytes).substr(m_at, n);
    m_at += n;
    asio::post(m_io, [handler, piece] { handler({}, piece); });
  }
  void close() override { m_open = false; }

 private:
  asio::io_context& m_io;
  std::string m_bytes;
  size_t m_piece;
  size_t m_at = 0;
  bool m_open = true;
};

}  // namespace vz::fuzz
