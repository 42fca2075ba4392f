/*
 * Writes a whole file so that a reader sees either the old contents or the new ones. The bytes go
 * to a randomly named file beside the target, and that file is then renamed over the target. On
 * any failure the side file is removed and the error is reported through ec.
 */
#include "status/AtomicFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

namespace vz {

namespace {

// Unique per writer, so two processes writing the same page never share a temporary file.
std::string temporaryName(const std::string& path) {
  // Each thread seeds its own generator once from random_device, so threads never share or lock a
  // generator.
  static thread_local std::mt19937_64 random{std::random_device{}()};
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, ".tmp-%016llx", static_cast<unsigned long long>(random()));
  return path + suffix;
}

}  // namespace

bool writeFileAtomically(const std::string& path, const std::string& bytes, std::error_code& ec) {
  namespace fs = std::filesystem;
  const std::string temporary = temporaryName(path);
  {
    std::ofstream out(fs::path(temporary), std::ios::binary | std::ios::trunc);
    if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (out) out.close();
    // A failed open, write or close all leave the stream failed, and all three are reported as
    // io_error.
    if (!out) {
      ec = std::make_error_code(std::errc::io_error);
      std::error_code ignored;
      fs::remove(fs::path(temporary), ignored);
      return false;
    }
  }
  // The rename is the only step that touches the target, so a failure before it leaves the old
  // file as it was.
  fs::rename(fs::path(temporary), fs::path(path), ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(fs::path(temporary), ignored);
    return false;
  }
  return true;
}

}  // namespace vz
