#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

namespace vz {

// A byte line to a logger (TCP connection, serial port). The protocol is handed one and
// drives it through the asynchronous calls; completions run on the link's io_context.
class Transport {
 public:
  virtual ~Transport() = default;

  virtual bool isOpen() const = 0;

  // Writes all bytes; `done` runs once they went out or the write failed.
  virtual void asyncWrite(std::shared_ptr<const std::string> bytes,
                          std::function<void(std::error_code)> done) = 0;

  // Reads what arrives next; `handler` gets the bytes, or the error that ended the line.
  virtual void asyncRead(std::function<void(std::error_code, std::string_view)> handler) = 0;

  // Cancels pending operations and closes the line. Safe to call twice.
  virtual void close() = 0;

  // The descriptor a wait can sleep on until bytes arrive; -1 for a line without one.
  virtual int nativeHandle() { return -1; }
};

}  // namespace vz
