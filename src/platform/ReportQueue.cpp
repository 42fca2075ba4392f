/*
 * Keeps report lines in m_pending, with m_sent marking what the non-blocking pipe has taken. flush
 * writes until the pipe is full; drain sleeps in poll() until everything has been written.
 */
#include "platform/ReportQueue.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace vz {

namespace {

// What is written is dropped from the front once it is more than this.
constexpr size_t kCompactAt = 64 * 1024;

}  // namespace

ReportQueue::ReportQueue(int fd) : m_fd(fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

void ReportQueue::send(const std::string& line) {
  m_pending += line;
  m_pending += '\n';
  flush();
}

bool ReportQueue::flush() {
  while (!m_gone && m_sent < m_pending.size()) {
    const ssize_t n = ::write(m_fd, m_pending.data() + m_sent, m_pending.size() - m_sent);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    // Any other error, or a write of zero bytes, marks the reader gone; after that, send only
    // queues.
    if (n <= 0) {
      m_gone = true;
      break;
    }
    m_sent += static_cast<size_t>(n);
  }
  if (m_sent == m_pending.size()) {
    m_pending.clear();
    m_sent = 0;
  } else if (m_sent > kCompactAt) {
    m_pending.erase(0, m_sent);
    m_sent = 0;
  }
  return !m_gone;
}

void ReportQueue::drain() {
  while (flush() && waiting() > 0) {
    pollfd p{m_fd, POLLOUT, 0};
    if (::poll(&p, 1, -1) < 0 && errno != EINTR) return;
  }
}

}  // namespace vz
