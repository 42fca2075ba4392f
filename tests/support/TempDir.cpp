/*
 * Gives each test its own folder under the system's temporary folder, and reads and writes whole
 * files in it as raw bytes. The constructor picks random names until one is new, and the
 * destructor deletes the folder with everything in it.
 */
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace fs = std::filesystem;

namespace vz::test {

TempDir::TempDir() {
  std::random_device rd;
  for (;;) {
    const fs::path p = fs::temp_directory_path() / ("vz-test-" + std::to_string(rd()));
    // create_directory returns false when the name already exists, so the loop tries another
    // random number.
    if (fs::create_directory(p)) {
      m_path = p.string();
      return;
    }
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  // Owner rights are added back to the folder first, and errors are swallowed, so the destructor
  // never throws.
  fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(m_path, ec);
}

std::string TempDir::file(const std::string& name) const {
  return m_path + "/" + name;
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
  writeBytes(file(name), bytes);
}

std::string TempDir::read(const std::string& name) const {
  return readBytes(file(name));
}

bool TempDir::exists(const std::string& name) const {
  return fs::exists(file(name));
}

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing file leaves the stream failed and gives an empty string.
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::string& bytes) {
  // Parent folders are made first, so names that include subfolders can be written directly.
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace vz::test
