#include "config/PathChecks.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string_view>
#include <system_error>

#include "base/App.h"
#include "base/ErrorLog.h"
#include "base/ProgramFolder.h"
#include "platform/FileSync.h"

namespace fs = std::filesystem;

namespace vz {
namespace {

// The part of W (ending in the separator) that must exist already and is never created:
// "//server/share/" for a network path, "/" for an absolute path, else the first folder
// of a relative path. Empty when a network path names no share.
std::string rootOf(const std::string& w) {
  if (w.size() >= 2 && w[0] == kSep && w[1] == kSep) {
    const size_t serverEnd = w.find(kSep, 2);
    if (serverEnd == std::string::npos || serverEnd == 2) return {};
    const size_t shareEnd = w.find(kSep, serverEnd + 1);
    if (shareEnd == std::string::npos || shareEnd == serverEnd + 1) return {};
    return w.substr(0, shareEnd + 1);
  }
  return w.substr(0, w.find(kSep) + 1);
}

uint16_t keyFilter(uint16_t code, std::string_view allowed) {
  if (code <= 26) return code;
  if (code < 128 && allowed.find(static_cast<char>(code)) != std::string_view::npos) return code;
  return 0;
}

}  // namespace

// The folder is checked and built level by level without changing the process's current
// folder: nothing else in the program has to live with a folder that moved under it.
bool MakePath(std::string& folder, Host* host) {
  try {
    if (folder.size() <= 1) return true;
    std::string w = folder;
    if (w.back() != kSep) w += kSep;
    const std::string root = rootOf(w);
    if (root.empty()) return true;
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return true;
    std::string built = root;
    size_t start = root.size();
    while (start < w.size()) {
      const size_t end = w.find(kSep, start);
      const std::string parent = built;
      built += w.substr(start, end - start + 1);
      start = end + 1;
      if (fs::is_directory(built, ec)) continue;
      fs::create_directory(built, ec);
      if (ec || !fs::is_directory(built, ec)) return true;
      // The new entry is forced onto the disk in its parent, or a power cut may take the
      // folder away with the files stored in it since.
      if (!syncFolder(parent, ec, host)) return true;
    }
    folder = w;
    return false;
  } catch (const std::exception&) {
    return true;
  }
}

// A probe file with a name of its own per call, made and removed again: permissions,
// access lists and read-only mounts all show in whether it can be made.
bool folderWritable(const std::string& folder, std::error_code& ec) {
  ec.clear();
  std::random_device rng;
  const std::string probe = joinPath(folder, ".veruzudive-write-test-" + std::to_string(rng()));
  errno = 0;
  std::FILE* f = std::fopen(probe.c_str(), "wbx");
  if (!f) {
    ec = std::error_code(errno != 0 ? errno : EACCES, std::generic_category());
    return false;
  }
  std::fclose(f);
  std::error_code ignored;
  fs::remove(probe, ignored);
  return true;
}

std::string folderProblem(const std::string& folder) {
  std::string bare = folder;
  while (bare.size() > 1 && bare.back() == kSep) bare.pop_back();
  std::error_code ec;
  if (fs::exists(bare, ec) && !fs::is_directory(bare, ec)) return "not a folder";
  fs::create_directories(fs::path(bare), ec);
  if (ec == std::errc::no_such_file_or_directory) {
    // Some system folders (/proc, /sys) exist but take no new folders and say "no such file".
    fs::path existing = fs::path(bare).parent_path();
    std::error_code ignored;
    while (!existing.empty() && !fs::exists(existing, ignored) && existing != existing.parent_path())
      existing = existing.parent_path();
    if (fs::is_directory(existing, ignored)) return "no folder can be made in " + existing.string();
  }
  if (ec) return ec.message();
  if (!fs::is_directory(bare, ec)) return ec ? ec.message() : "not a folder";
  if (!folderWritable(bare, ec)) return ec.message();
  return {};
}

std::string CheckDataPath(App& app, const std::string& folder, std::string* unwritable) {
  if (folder.empty()) {
    WriteErrorLogOnly(app, failureText(app, "MainTotal.CheckDataPath", "no folder given"));
    return "-1";
  }
  std::string w = folder;
  if (w.back() != kSep) w += kSep;
  if (MakePath(w)) {
    WriteErrorLogOnly(app, failureText(app, "MainTotal.CheckDataPath", w + " not found!"));
    return "-1";
  }
  std::error_code ec;
  if (folderWritable(w, ec)) return w;
  const std::string why = w + " cannot be written: " + ec.message();
  if (unwritable) *unwritable = why;
  WriteErrorLogOnly(app, failureText(app, "MainTotal.CheckDataPath", why));
  return "-1";
}

uint16_t KeyFilterPhone(uint16_t code) {
  return keyFilter(code, "0123456789Ww.");
}

uint16_t KeyFilterIP(uint16_t code) {
  return keyFilter(code, "0123456789.");
}

uint16_t KeyFilterDigits(uint16_t code) {
  return keyFilter(code, "0123456789");
}

namespace {
constexpr const char* kDialCharacters = "0123456789*#+! WwPpTt.";

bool isIPv4(const std::string& text) {
  int parts = 0;
  size_t start = 0;
  while (true) {
    const size_t end = std::min(text.find('.', start), text.size());
    const std::string part = text.substr(start, end - start);
    if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(part) > 255)
      return false;
    ++parts;
    if (end == text.size()) break;
    start = end + 1;
  }
  return parts == 4;
}

bool isHostLabel(const std::string& label) {
  return !label.empty() && label.size() <= 63 && label.front() != '-' && label.back() != '-' &&
         std::all_of(label.begin(), label.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; });
}
}  // namespace

uint16_t KeyFilterDialString(uint16_t code) {
  return keyFilter(code, kDialCharacters);
}

bool isDialString(const std::string& text) {
  return text.find_first_not_of(kDialCharacters) == std::string::npos;
}

bool isAddressOrHostName(const std::string& text) {
  if (isIPv4(text)) return true;
  if (text.empty() || text.size() > 253) return false;
  std::string last;
  size_t start = 0;
  while (true) {
    const size_t end = std::min(text.find('.', start), text.size());
    last = text.substr(start, end - start);
    if (!isHostLabel(last)) return false;
    if (end == text.size()) break;
    start = end + 1;
  }
  return last.find_first_not_of("0123456789") != std::string::npos;
}

}  // namespace vz
