#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "base/App.h"
#include "platform/LoggerLink.h"
#include "platform/QuietHost.h"
#include "support/NullLink.h"

namespace vz::fuzz {

// The quiet host on a fixed clock; a fuzz input that ends the program does not end the
// inputs after it (the host lives as long as the fuzzer).
class QuietHost : public vz::QuietHost {
 public:
  DateTime now() override { return DateTime{2026, 12, 11, 10, 30, 0, 0}; }
  void endProgram(int) override {}
};

// A program folder of its own for this fuzzer process, removed when the process ends.
inline const std::string& fuzzFolder() {
  struct Folder {
    std::string path;
    Folder() {
      char name[] = "/tmp/vz-fuzz-XXXXXX";
      if (const char* made = mkdtemp(name)) path = made;
    }
    ~Folder() {
      std::error_code ec;
      if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
  };
  static const Folder folder;
  if (folder.path.empty()) std::abort();
  return folder.path;
}

inline void writeFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace vz::fuzz
