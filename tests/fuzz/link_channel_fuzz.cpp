// The link channel as a whole: a logger's bytes come in, in pieces; commands go out,
// replies, errors and modem text lines come back. What the channel keeps stays small,
// and a reply it hands over answers the last command.
#include <cstdlib>

#include "FuzzLine.h"
#include "FuzzSupport.h"
#include "session/link/LinkChannel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vz;
  if (size < 2) return 0;
  static fuzz::QuietHost host;
  asio::io_context io;
  LinkChannel channel(io, host);
  const std::string bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
  channel.attach(std::make_unique<fuzz::BytesLine>(bytes, 1 + data[0] * 37));
  channel.setCarrierWatch(data[1] & 1);
  uint8_t seq = 0;
  for (int command = 0; command < 8; ++command) {
    // The line is gone once a command cannot go out.
    if (!channel.send(Frame{static_cast<uint8_t>(1 + command), 0, command, "x", {}})) break;
    ++seq;
    for (int look = 0; look < 64; ++look) {
      const bool up = channel.connected();
      Frame reply;
      if (channel.receive(reply, 0) == ReceiveStatus::Ok && reply.seq != seq) std::abort();
      std::string line;
      if (channel.readLine(line, 0) && line.find_first_of("\r\n") != std::string::npos) std::abort();
      if (channel.bufferedBytes() > (1u << 20)) std::abort();
      if (!up) break;
    }
  }
  return 0;
}
