#include "data/KeptFile.h"

#include <cstdio>
#include <filesystem>

#include "base/ProgramFolder.h"
#include "base/SafeFileName.h"
#include "base/TextFile.h"

namespace fs = std::filesystem;

namespace vz {

namespace {
std::string stamp(const DateTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", t.year % 10000, t.month % 100, t.day % 100,
                t.hour % 100, t.minute % 100, t.second % 100);
  return buf;
}

std::string freeKeptName(const std::string& folder, const std::string& name, const DateTime& now) {
  const std::string base = kKeptPrefix + name + "-" + stamp(now);
  std::string candidate = base;
  std::error_code ec;
  for (int n = 2; fs::exists(joinPath(folder, candidate), ec); ++n)
    candidate = base + "-" + std::to_string(n);
  return candidate;
}
}  // namespace

bool losesData(const std::string& oldBytes, const std::string& newBytes) {
  std::string_view old = oldBytes;
  if (old.ends_with("\r\n")) old.remove_suffix(2);
  return !std::string_view(newBytes).starts_with(old);
}

bool keepEarlierFile(const std::string& folder, const std::string& name, const std::string& newBytes,
                     const DateTime& now, std::string& kept, std::error_code& ec) {
  kept.clear();
  ec.clear();
  const std::string path = joinPath(folder, name);
  if (!fs::exists(path, ec)) return !ec;
  std::string oldBytes;
  if (!readBytesFile(path, oldBytes, ec)) return false;
  if (!losesData(oldBytes, newBytes)) return true;
  const std::string target = freeKeptName(folder, name, now);
  fs::rename(path, joinPath(folder, target), ec);
  if (ec) return false;
  kept = target;
  return true;
}

}  // namespace vz
