/*
 * Gives hosts without their own event loop default waits on descriptors. waitReadable and
 * waitWritable build a pollfd list, and waitPolled alternates processEvents with a poll of at most
 * 10 ms. The wait ends at the deadline, on readiness, on stop, when the host ends, or when the
 * host's day changes. Also maps unanswerable boxes to answers, computes wait deadlines, and
 * escapes control characters for terminals.
 */
#include "platform/Host.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/PacketPath.h"

namespace vz {

namespace {

// The longest stretch between two looks at the window's events.
constexpr int kSliceMs = 10;

bool anyReady(std::vector<pollfd>& polled, int timeoutMs) {
  // An empty list returns false without calling poll.
  if (polled.empty()) return false;
  for (pollfd& p : polled) p.revents = 0;
  return ::poll(polled.data(), polled.size(), timeoutMs) > 0;
}

// Hosts without an event loop of their own (the test hosts) look at the descriptors in
// short slices between events.
void waitPolled(Host& host, std::vector<pollfd>& polled, double seconds, const std::function<bool()>& stop) {
  using Clock = std::chrono::steady_clock;
  const auto end = waitEnd(seconds);
  // A change of the host's day ends the wait early, as Host::wait does at midnight.
  const int64_t startDay = host.now().dayNumber();
  while (!host.ending()) {
    host.processEvents();
    if (host.ending() || (stop && stop()) || host.now().dayNumber() != startDay) return;
    // Rounded up: a wait for less than a millisecond still sleeps rather than spins.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) return;
    const int slice = static_cast<int>(std::min<int64_t>(left, kSliceMs));
    if (polled.empty()) {
      // With no descriptors the host's own wait covers the slice: 3 ms left waits 0.003 s.
      host.wait(slice / 1000.0, stop);
      continue;
    }
    // Example: with 25 ms left the poll takes 10 ms; with 4 ms left it takes 4 ms.
    if (anyReady(polled, slice)) return;
  }
}

}  // namespace

MsgAnswer answerOfNobody(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::Ok:
      return MsgAnswer::Ok;
    case MsgButtons::YesNo:
      return MsgAnswer::No;
    case MsgButtons::YesNoCancel:
      return MsgAnswer::Cancel;
  }
  // Reached only for a value outside the three enumerators.
  return MsgAnswer::Ok;
}

VZ_PACKET_PATH std::chrono::steady_clock::time_point waitEnd(double seconds) {
  using Clock = std::chrono::steady_clock;
  // Fractional seconds are kept: 0.5 gives a deadline 500 ms ahead.
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

void Host::waitReadable(std::span<const int> fds, double seconds, const std::function<bool()>& stop) {
  std::vector<pollfd> polled;
  for (int fd : fds) polled.push_back(pollfd{fd, POLLIN, 0});
  waitPolled(*this, polled, seconds, stop);
}

void Host::waitWritable(int fd, double seconds, const std::function<bool()>& stop) {
  std::vector<pollfd> polled{pollfd{fd, POLLOUT, 0}};
  waitPolled(*this, polled, seconds, stop);
}

void Host::waitWhileBusy(double seconds, const std::function<bool()>& busy) {
  // The wait stops as soon as busy returns false.
  wait(seconds, [&busy] { return !busy(); });
}

std::string terminalSafe(const std::string& line) {
  static const char* const kHex = "0123456789abcdef";
  std::string out;
  out.reserve(line.size());
  auto escape = [&](unsigned char u) {
    out += "\\x";
    out += kHex[u >> 4];
    out += kHex[u & 15];
  };
  for (size_t i = 0; i < line.size(); ++i) {
    const auto u = static_cast<unsigned char>(line[i]);
    // C0 and DEL are escaped, so a tab becomes "\x09".
    if (u < 0x20 || u == 0x7F) {
      escape(u);
    } else if (u == 0xC2 && i + 1 < line.size() && static_cast<unsigned char>(line[i + 1]) < 0xA0) {
      escape(static_cast<unsigned char>(line[++i]));  // U+0080..U+009F in UTF-8
    } else {
      out += line[i];
    }
  }
  return out;
}

}  // namespace vz
