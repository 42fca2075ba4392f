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

// A link whose clock reads a set time of day.
struct ClockLink : NullLink {
  int32_t timeOfDay = 0;
  int32_t timeOfDayMs() override { return timeOfDay; }
};

// An application with its program folder in a fresh temporary
// folder; location 1 ("Bridge", code "017") keeps its files in "data/LOC/".
struct LogsFixture : ::testing::Test {
  FakeHost host;
  ClockLink link;
  TempDir dir;
  App app{host, link};

  LogsFixture() {
    prepareApp(app, dir, {.name = "Bridge", .code = "017", .subfolder = "LOC"});
    app.version = Version{4, 2, 9};
    app.currentCode = "017";
  }

  std::string errorLog() const { return dir.read("veruzudive.log"); }
};

}  // namespace vz::test
