/*
 * Finds the program's home folder from an environment variable, the running executable's link or
 * argv0, and joins folder and file names with one separator.
 */
#include "config/ProgramFolder.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace vz {

std::string findProgramFolder(const char* argv0) {
  if (const char* home = std::getenv("VERUZUDIVE_HOME"); home && *home) {
    // Trailing separators are dropped below, but a lone "/" is kept so the root stays a folder.
    std::string h = home;
    while (h.size() > 1 && h.back() == kSep) h.pop_back();
    return h;
  }
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec && argv0) exe = fs::absolute(argv0, ec);
  return exe.parent_path().string();
}

std::string joinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == kSep) return folder + name;
  return folder + kSep + name;
}

}  // namespace vz
