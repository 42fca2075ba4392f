/*
 * Finds the folder that holds the program's files, sets how this process shares what it creates,
 * and joins paths. findProgramFolder collects the clues from /proc/self/exe (or argv0) and the
 * environment, then lets chooseProgramFolder apply their order. shareWithFolderGroup changes the
 * process umask for everything created after it.
 */
#include "base/ProgramFolder.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace vz {

namespace {

// The size > 1 test keeps a lone "/" so the root is never emptied. For example, "/data//" becomes
// "/data".
std::string withoutTrailingSeps(std::string folder) {
  while (folder.size() > 1 && folder.back() == kSep) folder.pop_back();
  return folder;
}

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

std::string chooseProgramFolder(const FolderClues& clues) {
  if (!clues.homeVariable.empty()) return withoutTrailingSeps(clues.homeVariable);
  // A portable install's folder is returned as found, without trimming.
  if (clues.exeFolderHasSettings) return clues.exeFolder;
  // A relative XDG_DATA_HOME is to be ignored, as the XDG rules say.
  if (!clues.xdgDataHome.empty() && clues.xdgDataHome.front() == kSep)
    return joinPath(withoutTrailingSeps(clues.xdgDataHome), "veruzudive");
  if (!clues.userHome.empty())
    return joinPath(withoutTrailingSeps(clues.userHome), ".local/share/veruzudive");
  // With no usable clue at all, the files go beside the executable.
  return clues.exeFolder;
}

std::string findProgramFolder(const char* argv0) {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // An absolute path made from argv0 rests on the current folder, so it is right only when the
  // process has not changed folder since it started.
  if (ec && argv0) exe = fs::absolute(argv0, ec);
  FolderClues clues;
  clues.homeVariable = environment("VERUZUDIVE_HOME");
  clues.exeFolder = exe.parent_path().string();
  // ec is reused here, and is_regular_file gives false on an error, so a failure to look counts as
  // no settings file.
  clues.exeFolderHasSettings = fs::is_regular_file(exe.parent_path() / "VERuzudive.ini", ec);
  clues.xdgDataHome = environment("XDG_DATA_HOME");
  clues.userHome = environment("HOME");
  const std::string folder = chooseProgramFolder(clues);
  // The folder is created only when neither the variable nor a portable install chose it. An
  // existing folder is left as it is, and failures are ignored through ec.
  if (clues.homeVariable.empty() && !clues.exeFolderHasSettings) fs::create_directories(folder, ec);
  return folder;
}

bool shareWithFolderGroup(const std::string& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || (st.st_mode & S_ISGID) == 0) return false;
  // umask(0) is the only way to read the mask, and it also sets it. The next call puts back the
  // old mask without the group bits: 027 becomes 007.
  const mode_t mask = ::umask(0);
  ::umask(mask & ~static_cast<mode_t>(S_IRWXG));
  return true;
}

std::string joinPath(const std::string& folder, const std::string& name) {
  // An empty folder gives the bare name, which is then relative to the current folder.
  if (folder.empty()) return name;
  if (folder.back() == kSep) return folder + name;
  return folder + kSep + name;
}

}  // namespace vz
