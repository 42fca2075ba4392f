// What a modem says back, byte for byte, through the whole dialogue: preparing, dialling
// and the login. Every answer ends in one of the call statuses the connection set-up
// knows, and the dial count never passes the dials allowed.
#include <cstdlib>
#include <set>

#include "FuzzLine.h"
#include "FuzzSupport.h"
#include "base/Ascii.h"
#include "session/link/LinkChannel.h"
#include "session/link/ModemDialogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vz;
  if (size < 2) return 0;
  static fuzz::QuietHost host;
  static const std::set<DialStatus> known = {
      DialStatus::Failed,       DialStatus::Connected,     DialStatus::PortUnavailable,
      DialStatus::NoModem,      DialStatus::WrongPassword, DialStatus::NoDialTone,
      DialStatus::Busy,         DialStatus::Blacklisted,   DialStatus::PortInUse,
      DialStatus::Cancelled,    DialStatus::PortMissing,   DialStatus::PortHeldByLink,
      DialStatus::NoConnection, DialStatus::NoNumber};
  asio::io_context io;
  LinkChannel channel(io, host);
  const std::string bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
  channel.attach(std::make_unique<fuzz::BytesLine>(bytes, 1 + data[0] % 97));
  ModemDialogue modem(channel, host, 0.002, 0.002);
  LineSettings settings;
  settings.gsmMode = (data[1] & 1) ? 'D' : 0;
  DialStatus status = modem.prepare(settings, data[1] % 4, "AT&F", 0);
  if (!known.count(status)) std::abort();
  const int maxDials = 1 + data[1] % 3;
  int dials = 0;
  status = modem.dial(cleanDialString("0201234567"), 0, maxDials, dials);
  if (!known.count(status) || dials > maxDials) std::abort();
  if (status == DialStatus::Connected) {
    channel.setCarrierWatch(true);
    std::string loggerTime;
    if (!known.count(modem.login("pw", loggerTime))) std::abort();
  }
  const std::string result = upperLocale(modem.lastResult());
  if (status == DialStatus::Connected && result.rfind("CONNECT", 0) != 0) std::abort();
  return 0;
}
