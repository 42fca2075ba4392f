#include "platform/Host.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace vz {

namespace {

constexpr int kSliceMs = 10;

bool anyReadable(std::vector<pollfd>& polled, int timeoutMs) {
  if (polled.empty()) return false;
  for (pollfd& p : polled) p.revents = 0;
  return ::poll(polled.data(), polled.size(), timeoutMs) > 0;
}

}  // namespace

void Host::waitReadable(std::span<const int> fds, double seconds, const std::function<bool()>& stop) {
  using Clock = std::chrono::steady_clock;
  const auto end =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  std::vector<pollfd> polled;
  for (int fd : fds) polled.push_back(pollfd{fd, POLLIN, 0});
  const int64_t startDay = now().dayNumber();
  while (!ending()) {
    processEvents();
    if (ending() || (stop && stop()) || now().dayNumber() != startDay) return;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) return;
    const int slice = static_cast<int>(std::min<int64_t>(left, kSliceMs));
    if (polled.empty()) {
      wait(slice / 1000.0, stop);
      continue;
    }
    if (anyReadable(polled, slice)) return;
  }
}

}  // namespace vz
