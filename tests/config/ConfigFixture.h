#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/App.h"
#include "support/FakeHost.h"
#include "support/NullLink.h"
#include "support/TempDir.h"

namespace vz::test {

// An application whose program folder is a fresh temporary folder.
class ConfigFixture : public testing::Test {
 protected:
  ConfigFixture() { app.programFolder = dir.path(); }

  // The error log's lines without their CR LF ends.
  std::vector<std::string> logLines() const {
    std::vector<std::string> lines;
    const std::string log = dir.read("veruzudive.log");
    size_t start = 0;
    for (size_t end; (end = log.find("\r\n", start)) != std::string::npos; start = end + 2)
      lines.push_back(log.substr(start, end - start));
    return lines;
  }

  // Permission bits of a file in the program folder, e.g. 0600.
  unsigned mode(const std::string& name) const {
    return static_cast<unsigned>(std::filesystem::status(dir.file(name)).permissions()) & 0777u;
  }

  TempDir dir;
  FakeHost host;
  NullLink link;
  App app{host, link};
};

}  // namespace vz::test
