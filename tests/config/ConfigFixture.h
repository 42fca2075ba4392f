#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/App.h"
#include "support/AppFixture.h"
#include "support/FakeHost.h"
#include "support/NullLink.h"
#include "support/TempDir.h"

namespace vz::test {

// An application whose program folder is a fresh temporary folder.
class ConfigFixture : public testing::Test {
 protected:
  ConfigFixture() { app.programFolder = dir.path(); }

  std::vector<std::string> logLines() const { return errorLogLines(dir); }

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
