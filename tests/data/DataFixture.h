#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/App.h"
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

  DataFixture() {
    app.programFolder = dir.path();
    app.settings.Language = "UK";
    app.settings.Analyse = "1";
    app.settings.DataPath = dir.path() + "/data/";
    app.location(1).naam = "Bridge";
    app.location(1).locatiecode = "017";
    app.location(1).subpath = "LOC";
    app.run.location = 1;
    app.LocationFolder = dir.path() + "/data/LOC/";
    app.AutoMode = true;
  }

  std::string errorLog() const { return dir.read("veruzudive.log"); }
};

}  // namespace vz::test
