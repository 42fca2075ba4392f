/*
 * Creates a raw 19200-baud pseudo-terminal pair and publishes its slave device at a chosen path
 * through a symbolic link. It also closes the pair and removes that link on request.
 */
#include "Pty.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace vz {

bool openLinkedPty(const std::string& linkPath, Pty& out, std::string& error) {
  std::error_code ec;
  const auto status = fs::symlink_status(linkPath, ec);
  // A regular file or folder at the link path is never replaced; a missing path or an older link
  // is.
  if (!ec && fs::exists(status) && !fs::is_symlink(status)) {
    error = linkPath + ": exists and is not a link";
    return false;
  }
  termios raw{};
  cfmakeraw(&raw);
  cfsetispeed(&raw, B19200);
  cfsetospeed(&raw, B19200);
  char name[256] = {};
  Pty p;
  if (::openpty(&p.master, &p.slave, name, &raw, nullptr) != 0) {
    error = std::string("openpty: ") + std::strerror(errno);
    return false;
  }
  ::fcntl(p.master, F_SETFD, FD_CLOEXEC);
  ::fcntl(p.slave, F_SETFD, FD_CLOEXEC);
  p.slaveName = name;
  // The link is built under a temporary name and then renamed over linkPath, so an older link is
  // replaced in one step.
  const std::string temp = linkPath + ".new";
  fs::remove(temp, ec);
  fs::create_symlink(p.slaveName, temp, ec);
  if (!ec) fs::rename(temp, linkPath, ec);
  if (ec) {
    error = linkPath + ": " + ec.message();
    closePty(p);
    return false;
  }
  out = p;
  return true;
}

void closePty(Pty& pty) {
  if (pty.master >= 0) ::close(pty.master);
  if (pty.slave >= 0) ::close(pty.slave);
  // Resetting both to -1 makes a second call do nothing.
  pty.master = pty.slave = -1;
}

void removePtyLink(const std::string& linkPath) {
  std::error_code ec;
  if (!fs::is_symlink(linkPath, ec)) return;
  const auto target = fs::read_symlink(linkPath, ec);
  // Only a link into /dev/pts/ is removed; a link pointing elsewhere is left alone.
  if (!ec && target.string().rfind("/dev/pts/", 0) == 0) fs::remove(linkPath, ec);
}

}  // namespace vz
