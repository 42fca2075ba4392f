#pragma once

#include <string>
#include <vector>

#include "support/TempDir.h"

namespace vz::test {

// Chromium without a window, with a profile folder of its own and nothing fetched from the
// network. `available()` is false (with the reason) where it is not installed; a DOM that
// comes back empty means it could not start.
class HeadlessChromium {
 public:
  HeadlessChromium();
  bool available() const { return m_reason.empty(); }
  const std::string& reason() const { return m_reason; }

  // The document at `path` after its scripts ran, as Chromium serialises its DOM; the
  // console's messages land in `console`.
  std::string dom(const std::string& path, std::string* console = nullptr);
  // A PNG of the page at `path`; false when none was made.
  bool screenshot(const std::string& path, const std::string& png, int width, int height);

 private:
  std::string run(const std::vector<std::string>& args, std::string* err);
  TempDir m_profile;
  std::string m_program;
  std::string m_reason;
};

}  // namespace vz::test
