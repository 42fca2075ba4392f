#pragma once

#include <cstdint>

namespace vz {

// The link's statuses stay 16-bit numbers, as it hands them over; these name the ones
// the program tells apart.

// Statuses of a frame exchange, as the link's Receive hands them on.
namespace ReceiveStatus {
constexpr int16_t Ok = 0;
constexpr int16_t Closed = -1;
constexpr int16_t NoReply = 1;
constexpr int16_t Length = 2;
constexpr int16_t Crc = 3;
}  // namespace ReceiveStatus

// Statuses of OpenDirect and OpenLan.
namespace OpenStatus {
constexpr int16_t Open = 0;
constexpr int16_t InUse = 1;        // the port is taken, or the link already holds a line
constexpr int16_t NotFound = 2;     // no such serial port, or a host name that does not resolve
constexpr int16_t Failed = 3;       // line settings refused, or no connection made
constexpr int16_t BadAddress = -1;  // a network address or port that cannot be used
}  // namespace OpenStatus

// Status codes of a modem call, as the program's connection set-up reads them.
namespace DialStatus {
constexpr int16_t Connected = 0;
constexpr int16_t PortUnavailable = 1;
constexpr int16_t NoModem = 2;
constexpr int16_t WrongPassword = 3;
constexpr int16_t NoDialTone = 4;
constexpr int16_t Busy = 5;
constexpr int16_t Blacklisted = 6;
constexpr int16_t PortInUse = 7;
constexpr int16_t Cancelled = 8;
constexpr int16_t PortMissing = 9;
constexpr int16_t PortHeldByLink = 10;
constexpr int16_t NoConnection = 11;
constexpr int16_t NoNumber = 12;
constexpr int16_t Failed = -1;
}  // namespace DialStatus

}  // namespace vz
