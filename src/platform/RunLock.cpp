#include "platform/RunLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace vz {

namespace {

std::string readHolder(int fd) {
  char buf[32] = {};
  const ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
  std::string text = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

}  // namespace

RunLock::~RunLock() {
  release();
}

RunLock::Result RunLock::take(const std::string& folder, std::string& holder, std::error_code& ec) {
  holder.clear();
  ec.clear();
  if (m_fd >= 0) return Result::Taken;
  const std::string path =
      folder.empty() || folder.back() == '/' ? folder + "veruzudive.lock" : folder + "/veruzudive.lock";
  // As any file the program makes: the umask decides (a shared folder's group takes it too).
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    ec = std::error_code(errno, std::generic_category());
    return Result::Failed;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    if (err == EWOULDBLOCK) holder = readHolder(fd);
    ::close(fd);
    if (err == EWOULDBLOCK) return Result::Busy;
    ec = std::error_code(err, std::generic_category());
    return Result::Failed;
  }
  // The process number tells an operator which run holds the folder; the lock itself is
  // the flock, not this text.
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t n = ::pwrite(fd, pid.data(), pid.size(), 0);
  }
  m_fd = fd;
  return Result::Taken;
}

void RunLock::release() {
  if (m_fd < 0) return;
  ::flock(m_fd, LOCK_UN);
  ::close(m_fd);
  m_fd = -1;
}

}  // namespace vz
