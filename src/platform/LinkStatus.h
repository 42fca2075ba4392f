#pragma once

namespace vz {

// The statuses the logger link hands over, named for what the program tells apart.

// The outcome of one frame exchange.
enum class ReceiveStatus {
  Ok = 0,
  Closed = -1,  // no line open
  NoReply = 1,  // nothing whole came in time
  Length = 2,   // a packet length error
  Crc = 3,      // a CRC error
};

// The outcome of opening a serial line or a network connection.
enum class OpenStatus {
  Open = 0,
  InUse = 1,        // the port is taken, or the link already holds a line
  NotFound = 2,     // no such serial port, or a host name that does not resolve
  Failed = 3,       // line settings refused, or no connection made
  BadAddress = -1,  // a network address or port that cannot be used
};

// The outcome of a modem call, as the program's connection set-up reads it.
enum class DialStatus {
  Connected = 0,
  PortUnavailable = 1,
  NoModem = 2,
  WrongPassword = 3,
  NoDialTone = 4,
  Busy = 5,
  Blacklisted = 6,
  PortInUse = 7,
  Cancelled = 8,
  PortMissing = 9,
  PortHeldByLink = 10,
  NoConnection = 11,
  NoNumber = 12,
  Failed = -1,
};

}  // namespace vz
