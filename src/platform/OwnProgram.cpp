/*
 * Finds this program's executable through the /proc/self/exe link, and a program beside it that
 * may be run.
 */
#include "platform/OwnProgram.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace vz {

std::string ownExecutable() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.string();
}

std::string siblingProgram(const std::string& name) {
  const std::string own = ownExecutable();
  if (own.empty()) return {};
  const std::string path = (std::filesystem::path(own).parent_path() / name).string();
  // Empty when that file is missing or this process's real user may not execute it.
  return ::access(path.c_str(), X_OK) == 0 ? path : std::string();
}

}  // namespace vz
