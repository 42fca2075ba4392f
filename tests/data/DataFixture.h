#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/App.h"
#include "support/AppFixture.h"
#include "support/FakeHost.h"
#include "support/NullLink.h"
#include "support/TempDir.h"

namespace vz::test {

// An application with the program folder in a fresh temporary folder,
// a location 1 with its data folder "data/LOC/" and the analysis switched on.
struct DataFixture : ::testing::Test {
  FakeHost host;
  NullLink link;
  TempDir dir;
  App app{host, link};

  DataFixture() { prepareApp(app, dir, {.name = "Bridge", .code = "017", .subfolder = "LOC"}); }

  std::string errorLog() const { return dir.read("veruzudive.log"); }
};

}  // namespace vz::test
