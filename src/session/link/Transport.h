#pragma once

#include <cstddef>
#include <string_view>

namespace vz {

// What one look at a line did: bytes moved (0: the line had nothing, or took nothing,
// just now), or the line ended (the peer closed, or a read or write failed).
struct LineIo {
  size_t bytes = 0;
  bool ended = false;
};

// A byte line to a logger (TCP connection, serial port). Reads and writes never wait:
// the protocol sleeps on the line's descriptor in the host's event loop instead, so a
// packet costs the system calls that move its bytes and nothing more.
class Transport {
 public:
  virtual ~Transport() = default;

  virtual bool isOpen() const = 0;

  // Takes in what has arrived, at most `size` bytes.
  virtual LineIo read(char* buffer, size_t size) = 0;

  // Hands the line as much of `bytes` as it takes now.
  virtual LineIo write(std::string_view bytes) = 0;

  // Closes the line. Safe to call twice.
  virtual void close() = 0;

  // The descriptor a wait can sleep on until bytes arrive; -1 for a line without one.
  virtual int nativeHandle() { return -1; }
};

}  // namespace vz
