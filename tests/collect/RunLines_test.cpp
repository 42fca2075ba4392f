// The run object with several lines: the lines are the built program, started by the run in
// this process, against the simulator; no window takes part.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/App.h"
#include "collect/Run.h"
#include "collect/RunOutcome.h"
#include "config/LocationFile.h"
#include "config/SettingsFile.h"
#include "startup/CommandLine.h"
#include "support/ConfigFiles.h"
#include "support/FakeHost.h"
#include "support/NullLink.h"
#include "support/ProgramProcess.h"
#include "support/SimulatorProcess.h"

namespace fs = std::filesystem;

namespace vz::test {
namespace {

// What the run shows, recorded; the rows the run hands back come in whatever order the lines end.
class RecordingView : public LineWindow {
 public:
  std::vector<int> served;
  bool ended = false;
  void locationServed(int nr) override { served.push_back(nr); }
  void runEnded(bool) override { ended = true; }
};

// Two loggers on TCP and a location whose port takes no connection, on two lines.
class RunLines : public testing::Test {
 protected:
  void SetUp() override {
    auto logger = [this](const std::string& name, const std::string& station) {
      return nlohmann::json{
          {"name", name}, {"root", generateLogger(loggers, name, station, 2)}, {"tcp", "127.0.0.1:0"}};
    };
    sim = std::make_unique<SimulatorProcess>(
        nlohmann::json{{"loggers", {logger("s1", "41"), logger("s2", "42")}}});
    ASSERT_TRUE(sim->running()) << sim->error();
    auto tcp = [](const std::string& name, const std::string& code, int port) {
      LocationSpec l{name, code};
      l.port = std::to_string(port);
      l.subfolder = name;
      return l;
    };
    folder.write({tcp("North", "N1", sim->tcpPort("s1")), tcp("Closed", "X1", 1),
                  tcp("South", "S1", sim->tcpPort("s2"))});
    folder.dir.write("VERuzudive.ini", settingsIni(folder.data(), folder.backup()) + "LINES=2\r\n");
    setenv("VERUZUDIVE_HOME", folder.dir.path().c_str(), 1);
    app.programFolder = folder.dir.path();
    app.lineProgram = VZ_PROGRAM;
    app.commandLine = ArgumentText({"A"});  // an unattended run: its lines raise no boxes
    ReadCommandLine(app, app.commandLine);
    ASSERT_TRUE(readSettings(app));
    ASSERT_TRUE(readLocationList(app));
    ASSERT_EQ(app.settings.linesAtOnce, 2);
    app.run.listLocations(app.locationCount);
  }
  void TearDown() override { unsetenv("VERUZUDIVE_HOME"); }

  size_t storedFiles(const std::string& location) const {
    size_t n = 0;
    for (const auto& e : fs::directory_iterator(folder.data() + location))
      if (e.path().filename().string().rfind("DF", 0) == 0) ++n;
    return n;
  }

  TempDir loggers;
  std::unique_ptr<SimulatorProcess> sim;
  ProgramFolder folder;
  FakeHost host;
  NullLink link;
  App app{host, link};
  RecordingView view;
};

TEST_F(RunLines, EachLineServesItsLocationsAndTheFailureIsToldOnceAfterTheRun) {
  vz::Run run(app, view);
  ASSERT_EQ(run.go({1, 2, 3}), vz::Run::End::Done) << folder.dir.read("veruzudive.log");

  EXPECT_TRUE(run.anyCalled());
  EXPECT_TRUE(view.ended);
  EXPECT_EQ(app.run.tally(1).mark, LocationMark::Served);
  EXPECT_EQ(app.run.tally(2).mark, LocationMark::Failed);
  EXPECT_EQ(app.run.tally(3).mark, LocationMark::Served);
  ASSERT_EQ(app.run.outcome.failed.size(), 1u);
  EXPECT_EQ(app.run.outcome.failed[0].rfind("Closed: ", 0), 0u) << app.run.outcome.failed[0];
  EXPECT_EQ(host.errorLines, app.run.outcome.failed) << "told once, after the run";
  EXPECT_EQ(runExitStatus(app), kExitLocationsFailed);
  EXPECT_EQ(storedFiles("North"), 2u);
  EXPECT_EQ(storedFiles("South"), 2u);
  EXPECT_FALSE(app.run.busy);
  EXPECT_TRUE(runLockFree(folder.dir.path()));
  EXPECT_TRUE(lineProcessesOf(folder.dir.path()).empty());
}

}  // namespace
}  // namespace vz::test
