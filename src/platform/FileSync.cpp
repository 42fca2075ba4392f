#include "platform/FileSync.h"

#include <cerrno>
#include <utility>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace vz {

namespace {

std::function<void(const std::string&)>& observer() {
  static std::function<void(const std::string&)> o;
  return o;
}

bool syncPath(const std::string& path, bool folder, std::error_code& ec) {
  ec.clear();
#ifdef _WIN32
  // Windows flushes a closed file's cache by itself on a clean shutdown; a folder cannot be
  // opened for flushing there.
  (void)folder;
#else
  const int fd = ::open(path.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
  if (fd < 0) {
    ec = std::error_code(errno, std::generic_category());
    return false;
  }
  if (::fsync(fd) != 0) {
    ec = std::error_code(errno, std::generic_category());
    ::close(fd);
    return false;
  }
  ::close(fd);
#endif
  if (observer()) observer()(path);
  return true;
}

}  // namespace

bool syncFile(const std::string& path, std::error_code& ec) {
  return syncPath(path, false, ec);
}

bool syncFolder(const std::string& path, std::error_code& ec) {
  return syncPath(path, true, ec);
}

void setSyncObserver(std::function<void(const std::string&)> o) {
  observer() = std::move(o);
}

}  // namespace vz
