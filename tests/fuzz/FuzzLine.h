#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "session/link/Transport.h"

namespace vz::fuzz {

// A line that hands over the fuzzer's bytes in pieces of the given size as fast as they
// are read, then ends as a peer that closes; writes always go out.
class BytesLine : public Transport {
 public:
  BytesLine(std::string bytes, size_t piece)
      : m_bytes(std::move(bytes)), m_piece(std::max<size_t>(1, piece)) {}

  bool isOpen() const override { return m_open; }
  LineIo write(std::string_view bytes) override { return {bytes.size(), false}; }
  LineIo read(char* buffer, size_t size) override {
    if (m_at >= m_bytes.size()) return {0, true};
    const size_t n = std::min({m_piece, size, m_bytes.size() - m_at});
    std::copy_n(m_bytes.data() + m_at, n, buffer);
    m_at += n;
    return {n, false};
  }
  void close() override { m_open = false; }

 private:
  std::string m_bytes;
  size_t m_piece;
  size_t m_at = 0;
  bool m_open = true;
};

}  // namespace vz::fuzz
