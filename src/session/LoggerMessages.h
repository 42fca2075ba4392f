#pragma once

#include <cstdint>

namespace vz {

// What the program asks of a logger.
enum class LoggerCommand : uint8_t {
  ClockRead = 1,
  ClockSet = 2,
  Packet = 6,
  List = 10,
  Open = 11,
  Delete = 12,
  // Sent by the link itself while it logs in over a modem.
  Challenge = 30,
  Login = 31,
};

// The byte a command travels as.
constexpr uint8_t code(LoggerCommand command) {
  return static_cast<uint8_t>(command);
}

}  // namespace vz
