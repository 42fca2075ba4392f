#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>

namespace vz {

class DateTime;

// Milliseconds from now until `end`, at least 1 and at most an hour, for a sleep that must
// not end early and looks again at least once an hour.
int msUntil(std::chrono::steady_clock::time_point end);

// Milliseconds until the next midnight of the local time `now`, likewise bounded; a day of
// 23 or 25 hours only makes a wait look once more.
int msUntilMidnight(const DateTime& now);

// A wait that sleeps in poll(), for a program with no window to keep alive.
struct PollWait {
  // What the wait waits for: one of these ready for `events` (POLLIN or POLLOUT).
  std::span<const int> fds;
  short events = 0;
  std::chrono::steady_clock::time_point end;
  // Descriptors of the program's own events (the stop signals' pipe): when one has
  // something, `onEvent` handles it and the wait goes on unless `stop` or `ending` holds.
  // Read again before every sleep, so a handler may take one out by setting it to -1.
  std::span<const int> eventFds;
  std::function<void()> onEvent;
  std::function<bool()> stop;
  std::function<bool()> ending;
};

// Sleeps until a descriptor of `fds` is ready, the end comes, the day changes, or `stop`
// or `ending` holds. Returns how often it woke.
uint64_t pollWait(const PollWait& wait);

}  // namespace vz
