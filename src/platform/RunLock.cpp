#include "platform/RunLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace vz {

namespace {

// A file deleted again and again between its opening and its lock is not a race that
// ends by itself; after a few tries the run is told why.
constexpr int kTries = 5;

std::string readHolder(int fd) {
  char buf[32] = {};
  const ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
  std::string text = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

bool sameFile(int fd, const std::string& path) {
  struct stat opened {};
  struct stat named {};
  if (::fstat(fd, &opened) != 0 || ::stat(path.c_str(), &named) != 0) return false;
  return opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

}  // namespace

RunLock::~RunLock() {
  release();
}

RunLock::Result RunLock::take(const std::string& folder, std::string& holder, std::error_code& ec) {
  holder.clear();
  ec.clear();
  if (m_fd >= 0) return Result::Taken;
  m_path = folder.empty() || folder.back() == '/' ? folder + "veruzudive.lock" : folder + "/veruzudive.lock";
  return lockPath(holder, ec);
}

RunLock::Result RunLock::lockPath(std::string& holder, std::error_code& ec) {
  for (int attempt = 0; attempt < kTries; ++attempt) {
    // As any file the program makes: the umask decides (a shared folder's group takes it too).
    const int fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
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
    // Deleted or replaced between the open and the lock: the lock guards nothing.
    if (!sameFile(fd, m_path)) {
      ::close(fd);
      continue;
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
  ec = std::make_error_code(std::errc::resource_unavailable_try_again);
  return Result::Failed;
}

bool RunLock::pathIsLocked() const {
  return m_fd >= 0 && sameFile(m_fd, m_path);
}

RunLock::Result RunLock::check(std::string& holder, std::error_code& ec, bool& retaken) {
  holder.clear();
  ec.clear();
  retaken = false;
  if (m_fd < 0 || pathIsLocked()) return Result::Taken;
  ::close(m_fd);
  m_fd = -1;
  retaken = true;
  return lockPath(holder, ec);
}

void RunLock::release() {
  if (m_fd < 0) return;
  ::flock(m_fd, LOCK_UN);
  ::close(m_fd);
  m_fd = -1;
}

}  // namespace vz
