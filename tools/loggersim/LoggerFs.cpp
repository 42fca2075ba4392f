/*
 * Maps the logger's backslash paths, which ignore case, and its DOS-style masks onto a local
 * folder. resolveLoggerPath walks a path one part at a time, looking each part up in the real
 * directory. splitMask separates a mask into its folder and name pattern. listFolder applies
 * maskMatch, built on the wildcard matcher glob, to a folder's regular files.
 */
#include "LoggerFs.h"

#include <algorithm>

#include "base/Ascii.h"

namespace fs = std::filesystem;

namespace vz {
namespace {

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (lowerLocale(a[i]) != lowerLocale(b[i])) return false;
  }
  return true;
}

// Iterative wildcard match that remembers only the last "*" seen. On a mismatch it lets that star
// absorb one more character and retries, so "D*.PTM" against "D0101.PTM" backs up until the star
// covers "0101".
bool glob(std::string_view p, std::string_view n) {
  size_t pi = 0, ni = 0, star = std::string_view::npos, mark = 0;
  while (ni < n.size()) {
    if (pi < p.size() && (p[pi] == '?' || lowerLocale(p[pi]) == lowerLocale(n[ni]))) {
      ++pi;
      ++ni;
    } else if (pi < p.size() && p[pi] == '*') {
      star = pi++;
      mark = ni;
    } else if (star != std::string_view::npos) {
      pi = star + 1;
      ni = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  // Trailing stars may match nothing, so "A*" matches "A".
  return pi == p.size();
}

}  // namespace

std::optional<fs::path> resolveLoggerPath(const fs::path& root, const fs::path& base,
                                          std::string_view loggerPath) {
  // A leading separator starts the walk at root and anything else at base; an empty path resolves
  // to base itself.
  fs::path at = (!loggerPath.empty() && (loggerPath[0] == '\\' || loggerPath[0] == '/')) ? root : base;
  size_t start = 0;
  // Using <= lets the part after the last separator be handled; start then passes the end and
  // stops the loop.
  while (start <= loggerPath.size()) {
    size_t end = loggerPath.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = loggerPath.size();
    std::string_view part = loggerPath.substr(start, end - start);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    start = end + 1;
    // Empty parts from doubled or trailing separators, and ".", leave the position unchanged.
    if (part.empty() || part == ".") continue;
    // ".." and any ":" are refused outright, so no parent step or drive prefix is followed.
    if (part == ".." || part.find(':') != std::string_view::npos) return std::nullopt;
    std::error_code ec;
    if (!fs::is_directory(at, ec)) return std::nullopt;
    std::optional<fs::path> found;
    // An exact name wins at once. Otherwise the first entry equal without regard to case is kept,
    // in whatever order the directory lists them.
    for (const auto& entry : fs::directory_iterator(at, ec)) {
      const std::string name = entry.path().filename().string();
      if (name == part) {
        found = entry.path();
        break;
      }
      if (!found && sameName(name, part)) found = entry.path();
    }
    if (!found) return std::nullopt;
    at = *found;
  }
  return at;
}

void splitMask(std::string_view mask, std::string& folder, std::string& pattern) {
  const size_t cut = mask.find_last_of("\\/");
  if (cut == std::string_view::npos) {
    folder.clear();
    pattern = std::string(mask);
  } else {
    // The folder keeps its trailing separator: "\VRQ_DATA\D*.PTM" gives "\VRQ_DATA\" and "D*.PTM".
    folder = std::string(mask.substr(0, cut + 1));
    pattern = std::string(mask.substr(cut + 1));
  }
  while (!pattern.empty() && pattern.back() == ' ') pattern.pop_back();
  if (pattern.empty()) pattern = "*.*";
}

bool maskMatch(std::string_view pattern, std::string_view name) {
  // Both forms match every name, with or without a dot.
  if (pattern == "*.*" || pattern == "*") return true;
  if (glob(pattern, name)) return true;
  // "NAME.*" also finds NAME without an extension, as DOS does.
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
      name.find('.') == std::string_view::npos) {
    return glob(pattern.substr(0, pattern.size() - 2), name);
  }
  // "*." finds names without an extension.
  if (!pattern.empty() && pattern.back() == '.' && name.find('.') == std::string_view::npos) {
    // "*." becomes "*", which matches "README"; "README.TXT" already failed the dot test and gets
    // false.
    return glob(pattern.substr(0, pattern.size() - 1), name);
  }
  return false;
}

std::vector<std::string> listFolder(const fs::path& folder, std::string_view pattern) {
  std::vector<std::string> names;
  std::error_code ec;
  // A folder that cannot be read yields an empty list, with no error reported.
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const std::string name = entry.path().filename().string();
    if (maskMatch(pattern, name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return lowerLocale(x) < lowerLocale(y); });
  });
  return names;
}

}  // namespace vz
