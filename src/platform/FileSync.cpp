/*
 * Forces a file's data or a folder's entries onto the disk with fsync on POSIX, optionally on a
 * helper thread through runWhileHandlingEvents so the window stays live; on Windows it reports
 * success without syncing. One process-wide observer is told each path after a successful sync.
 */
#include "platform/FileSync.h"

#include <cerrno>
#include <utility>

#include "platform/HostedCall.h"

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

#ifndef _WIN32
int forceOntoDisk(int fd, Host* host) {
  int error = 0;
  // errno is read inside the lambda because it may run on the helper thread, and errno is kept per
  // thread.
  auto sync = [fd, &error] { error = ::fsync(fd) == 0 ? 0 : errno; };
  if (host)
    runWhileHandlingEvents(*host, sync);
  else
    sync();
  return error;
}
#endif

bool syncPath(const std::string& path, bool folder, std::error_code& ec, Host* host) {
  ec.clear();
#ifdef _WIN32
  // Windows flushes a closed file's cache by itself on a clean shutdown; a folder cannot be
  // opened for flushing there.
  (void)folder;
  (void)host;
#else
  // O_DIRECTORY makes opening a path that is not a folder fail instead of syncing the wrong thing.
  const int fd = ::open(path.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
  if (fd < 0) {
    ec = std::error_code(errno, std::generic_category());
    return false;
  }
  // The descriptor is closed on both the failure path and the success path.
  if (const int error = forceOntoDisk(fd, host); error != 0) {
    ec = std::error_code(error, std::generic_category());
    ::close(fd);
    return false;
  }
  ::close(fd);
#endif
  // Reached only after success; on Windows every call reaches it.
  if (observer()) observer()(path);
  return true;
}

}  // namespace

bool syncFile(const std::string& path, std::error_code& ec, Host* host) {
  return syncPath(path, false, ec, host);
}

bool syncFolder(const std::string& path, std::error_code& ec, Host* host) {
  return syncPath(path, true, ec, host);
}

void setSyncObserver(std::function<void(const std::string&)> o) {
  observer() = std::move(o);
}

}  // namespace vz
