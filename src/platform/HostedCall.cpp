#include "platform/HostedCall.h"

#include <cerrno>
#include <exception>
#include <system_error>
#include <thread>

#include "platform/Host.h"

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#endif

namespace vz {

#ifdef _WIN32

void runWhileHandlingEvents(Host& /*host*/, const std::function<void()>& work) {
  work();
}

#else

namespace {

bool readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 0) == 1;
}

}  // namespace

// The program keeps to one thread that owns all state. The helper owns nothing but the
// call it makes; it tells the window's thread that it is done through a pipe, which the
// host's wait sleeps on together with the window's events, so nothing polls. The wait
// ignores Stop on purpose: a forced write that was begun is always finished, or a file
// could be reported stored (and deleted on the logger) before it is on the disk.
void runWhileHandlingEvents(Host& host, const std::function<void()>& work) {
  int done[2];
  if (::pipe2(done, O_CLOEXEC) != 0) {
    work();
    return;
  }
  std::exception_ptr failure;
  std::thread helper;
  try {
    helper = std::thread([&work, &failure, signal = done[1]] {
      try {
        work();
      } catch (...) {
        failure = std::current_exception();
      }
      const char byte = 1;
      while (::write(signal, &byte, 1) < 0 && errno == EINTR) {
      }
    });
  } catch (const std::system_error&) {
    // No thread to be had: the work is done here, with the window waiting.
    ::close(done[0]);
    ::close(done[1]);
    work();
    return;
  }
  auto finish = [&] {
    helper.join();
    ::close(done[0]);
    ::close(done[1]);
  };
  const int fds[] = {done[0]};
  try {
    // A host that is ending no longer waits; then the rest is waited for here.
    while (!host.ending() && !readable(done[0])) host.waitReadable(fds, 3600.0);
  } catch (...) {
    finish();
    throw;
  }
  finish();
  if (failure) std::rethrow_exception(failure);
}

#endif

}  // namespace vz
