/*
 * Decides whether an existing stored file would lose content if replaced by a new one, and if so
 * renames it aside under a free, timestamped name. losesData first compares sizes and then reads
 * both files in equal blocks, ignoring one closing CR LF on the old file. keepEarlierFile calls it
 * and renames only when content would be lost, using freeKeptName to pick the name.
 */
#include "data/KeptFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "base/ProgramFolder.h"
#include "base/SafeFileName.h"

namespace fs = std::filesystem;

namespace vz {

namespace {
// Comparison block size; losesData keeps two buffers of this size on its stack.
constexpr size_t kBlock = 65536;

std::string stamp(const DateTime& t) {
  char buf[32];
  // Each field is taken modulo its printed width so the text always fits the buffer; a year of
  // 12345, for example, prints as 2345.
  std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", t.year % 10000, t.month % 100, t.day % 100,
                t.hour % 100, t.minute % 100, t.second % 100);
  return buf;
}

std::string freeKeptName(const std::string& folder, const std::string& name, const DateTime& now) {
  const std::string base = kKeptPrefix + name + "-" + stamp(now);
  std::string candidate = base;
  std::error_code ec;
  // Tries base, then base-2, base-3 and so on until no entry has that name; if exists reports an
  // error, that name counts as free.
  for (int n = 2; fs::exists(joinPath(folder, candidate), ec); ++n)
    candidate = base + "-" + std::to_string(n);
  return candidate;
}
}  // namespace

bool losesData(const std::string& oldPath, const std::string& newPath, bool& loses, std::error_code& ec) {
  ec.clear();
  const auto oldSize = fs::file_size(oldPath, ec);
  if (ec) return false;
  const auto newSize = fs::file_size(newPath, ec);
  if (ec) return false;
  std::ifstream oldIn(oldPath, std::ios::binary);
  std::ifstream newIn(newPath, std::ios::binary);
  if (!oldIn || !newIn) {
    ec = std::make_error_code(std::errc::io_error);
    return false;
  }
  // An old file of 10 bytes ending in CR LF compares only its first 8 bytes. New content that
  // matches those 8 bytes and then continues is therefore no loss.
  uintmax_t compared = oldSize;
  if (oldSize >= 2) {
    char tail[2];
    oldIn.seekg(static_cast<std::streamoff>(oldSize - 2));
    if (oldIn.read(tail, 2) && tail[0] == '\r' && tail[1] == '\n') compared -= 2;
    // clear drops the eof or fail flag that the tail read may have set, so the seek back to the
    // start works.
    oldIn.clear();
    oldIn.seekg(0);
  }
  // Old content longer than the new one cannot be its start, so the block loop is skipped.
  loses = compared > newSize;
  char a[kBlock];
  char b[kBlock];
  for (uintmax_t done = 0; !loses && done < compared;) {
    const auto n = static_cast<std::streamsize>(std::min<uintmax_t>(kBlock, compared - done));
    if (!oldIn.read(a, n) || !newIn.read(b, n)) {
      ec = std::make_error_code(std::errc::io_error);
      return false;
    }
    loses = std::memcmp(a, b, static_cast<size_t>(n)) != 0;
    done += static_cast<uintmax_t>(n);
  }
  return true;
}

bool keepEarlierFile(const std::string& folder, const std::string& name, const std::string& newPath,
                     const DateTime& now, std::string& kept, std::error_code& ec) {
  kept.clear();
  ec.clear();
  const std::string path = joinPath(folder, name);
  // With no file there, nothing needs keeping; the result is true unless exists itself failed.
  if (!fs::exists(path, ec)) return !ec;
  bool loses = false;
  if (!losesData(path, newPath, loses, ec)) return false;
  if (!loses) return true;
  const std::string target = freeKeptName(folder, name, now);
  fs::rename(path, joinPath(folder, target), ec);
  if (ec) return false;
  kept = target;
  return true;
}

}  // namespace vz
