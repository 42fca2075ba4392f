/*
 * The poll()-based wait puts the awaited descriptors first in one pollfd array and the event
 * descriptors after them. It sleeps until the deadline or the next day check, whichever comes
 * first. A ready awaited descriptor returns; a ready event descriptor runs onEvent, and the loop
 * then checks stop, ending, the deadline and the day again.
 */
#include "platform/PollWait.h"

#include <poll.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/DateTime.h"
#include "platform/PacketPath.h"

namespace vz {

namespace {

using Clock = std::chrono::steady_clock;

int boundedMs(double ms) {
  // Rounding up keeps a sleep from ending just before its deadline: 0.3 ms becomes 1, and 5000000
  // ms becomes 3600000.
  return static_cast<int>(std::clamp(std::ceil(ms), 1.0, 3600.0 * 1000.0));
}

// At least once an hour, for a clock that was set.
Clock::time_point nextDayCheck(const DateTime& now) {
  return Clock::now() + std::chrono::milliseconds(msUntilMidnight(now));
}

}  // namespace

VZ_PACKET_PATH int msUntil(Clock::time_point end) {
  return boundedMs(std::chrono::duration<double, std::milli>(end - Clock::now()).count());
}

VZ_PACKET_PATH int msUntilMidnight(const DateTime& now) {
  return boundedMs(86400.0 * 1000.0 - now.secondsSinceMidnight() * 1000.0);
}

VZ_PACKET_PATH uint64_t pollWait(const PollWait& wait) {
  const DateTime started = systemNow();
  auto dayCheck = nextDayCheck(started);
  // On the stack for the usual few descriptors: a wait is made for every packet.
  std::array<pollfd, 8> few{};
  std::vector<pollfd> many;
  pollfd* polled = few.data();
  if (wait.fds.size() + wait.eventFds.size() > few.size()) {
    many.resize(wait.fds.size() + wait.eventFds.size());
    polled = many.data();
  }
  size_t own = 0;
  for (int fd : wait.fds)
    if (fd >= 0) polled[own++] = pollfd{fd, wait.events, 0};
  uint64_t wakes = 0;
  while (!(wait.ending && wait.ending()) && !(wait.stop && wait.stop())) {
    const auto at = Clock::now();
    if (at >= wait.end) break;
    if (at >= dayCheck) {
      const DateTime today = systemNow();
      if (today.dayNumber() != started.dayNumber()) break;
      dayCheck = nextDayCheck(today);
    }
    size_t count = own;
    // The event slots are filled again each round, so a -1 set by a handler is picked up.
    for (int fd : wait.eventFds) polled[count++] = pollfd{fd, POLLIN, 0};
    const int n = ::poll(polled, count, msUntil(std::min(wait.end, dayCheck)));
    ++wakes;
    // Timeouts and interrupted polls still count as wakes and loop to check the conditions again.
    if (n <= 0) continue;
    for (size_t i = 0; i < own; ++i)
      if (polled[i].revents != 0) return wakes;
    if (wait.onEvent) wait.onEvent();
  }
  return wakes;
}

}  // namespace vz
