#include "platform/SignalPipe.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace vz {

namespace {

int g_pipe[2] = {-1, -1};
// Lock-free, so safe in a handler; atomic because two signals may run their handlers at
// the same moment on two of the program's threads.
std::atomic<int> g_seen{0};

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Only what is safe in a handler: a flag, a write, and for the second signal the default
// action, which ends the process.
void onStopSignal(int sig) {
  if (g_seen.fetch_add(1) > 0) {
    ::signal(sig, SIG_DFL);
    ::raise(sig);
    return;
  }
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(sig);
  [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
  errno = saved;
}

std::string nameOf(int sig) {
  switch (sig) {
    case SIGTERM:
      return "SIGTERM";
    case SIGINT:
      return "SIGINT";
    case SIGHUP:
      return "SIGHUP";
    default:
      return "signal " + std::to_string(sig);
  }
}

}  // namespace

SignalPipe::SignalPipe() {
  if (g_pipe[0] >= 0) return;  // one watch per process
  if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    g_pipe[0] = g_pipe[1] = -1;
    return;
  }
  struct sigaction sa {};
  sa.sa_handler = onStopSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (int sig : kSignals) ::sigaction(sig, &sa, nullptr);
  m_active = true;
}

SignalPipe::~SignalPipe() {
  if (!m_active) return;
  struct sigaction sa {};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  for (int sig : kSignals) ::sigaction(sig, &sa, nullptr);
  ::close(g_pipe[0]);
  ::close(g_pipe[1]);
  g_pipe[0] = g_pipe[1] = -1;
}

int SignalPipe::descriptor() const {
  return m_active ? g_pipe[0] : -1;
}

std::vector<std::string> SignalPipe::take() {
  std::vector<std::string> names;
  if (!m_active) return names;
  unsigned char byte = 0;
  while (::read(g_pipe[0], &byte, 1) == 1) names.push_back(nameOf(byte));
  return names;
}

}  // namespace vz
