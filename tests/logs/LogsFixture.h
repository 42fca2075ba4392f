#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/App.h"
#include "support/FakeHost.h"
#include "support/NullLink.h"
#include "support/TempDir.h"
#include "ui/FrmComm.h"

namespace vz::test {

// A link whose clock reads a set time of day.
struct ClockLink : NullLink {
  int32_t timeOfDayMs = 0;
  void TimeToMs(const std::string&, int32_t& ms) override { ms = timeOfDayMs; }
};

// An application with its main window and its program folder in a fresh temporary
// folder; location 1 ("Bridge", code "017") keeps its files in "data/LOC/".
struct LogsFixture : ::testing::Test {
  FakeHost host;
  ClockLink link;
  TempDir dir;
  App app{host, link};

  LogsFixture() {
    app.mainWindow = std::make_unique<FrmComm>(app);
    app.programFolder = dir.path();
    app.version = Version{4, 2, 9};
    app.settings.Language = "UK";
    app.settings.Analyse = OnOff::On;
    app.settings.DataPath = dir.path() + "/data/";
    app.location(1).naam = "Bridge";
    app.location(1).locatiecode = "017";
    app.location(1).subpath = "LOC";
    app.CurrentLocation = 1;
    app.CurrentCode = "017";
    app.LocationFolder = dir.path() + "/data/LOC/";
    app.AutoMode = true;
  }

  FrmComm& frm() { return app.frm(); }
  std::string errorLog() const { return dir.read("veruzudive.log"); }
};

}  // namespace vz::test
