#pragma once

#include <cstdint>
#include <string>

#include "platform/LinkStatus.h"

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

// What a logger answers; None where no reply came.
enum class ReplyType : uint8_t {
  None = 0,
  Ack = 6,
  Listing = 10,
  File = 11,
  Nak = 21,
};

constexpr uint8_t code(ReplyType type) {
  return static_cast<uint8_t>(type);
}

// One reply as the link hands it over. The frame it came in (see link/Frame.h) also
// carries the exchange's sequence number; this is what the session works with.
struct LoggerReply {
  ReceiveStatus status = ReceiveStatus::Ok;  // of the exchange; the rest is only filled in when Ok
  ReplyType type = ReplyType::None;
  int32_t number = 0;
  std::string data{};
  std::string count{};  // for a listing or a file header: the number of data packets

  bool ok() const { return status == ReceiveStatus::Ok; }
};

}  // namespace vz
