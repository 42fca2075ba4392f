// The window's Start and Stop with several lines at once: the lines are the built program
// (`veruzudive --line`), started by the window in this process, against the simulator.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/App.h"
#include "config/SettingsFile.h"
#include "gui/services/QtHost.h"
#include "gui/views/MainWindowView.h"
#include "support/ConfigFiles.h"
#include "support/FakeHost.h"
#include "support/NullLink.h"
#include "support/ProgramProcess.h"
#include "support/SimulatorProcess.h"
#include "ui/MainWindow.h"

namespace fs = std::filesystem;

namespace vz::test {
namespace {

// Sets an environment variable for the line processes the window starts, and puts it back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (m_old.empty())
      unsetenv(m_name);
    else
      setenv(m_name, m_old.c_str(), 1);
  }

 private:
  const char* m_name;
  std::string m_old;
};

std::vector<std::string> storedFiles(const std::string& folder) {
  std::vector<std::string> names;
  if (!fs::is_directory(folder)) return names;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().rfind("DF", 0) == 0) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool lockIsFree(const std::string& folder) {
  const int fd = ::open((folder + "/veruzudive.lock").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return true;
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return free;
}

// Two TCP loggers and one direct line carrying two locations, all slow enough to be
// stopped in the middle of a file; a fourth TCP location waits for a free line.
class MainWindowLinesView : public testing::Test {
 protected:
  void SetUp() override {
    // The direct line's files go faster than the TCP ones: it gets more of them, so every
    // line is still busy once each has stored a file.
    auto slow = [this](const std::string& name, const std::string& station, const char* kind, int days) {
      nlohmann::json l{{"name", name},
                       {"root", generateLogger(loggers, name, station, days)},
                       {"packet_size", 64},
                       {"faults", {{{"fault", "slow"}, {"cmd", 6}, {"ms", 60}, {"times", 0}}}}};
      l[kind] = std::string(kind) == "tcp" ? "127.0.0.1:0" : "auto";
      return l;
    };
    sim = std::make_unique<SimulatorProcess>(nlohmann::json{
        {"loggers",
         {slow("s1", "31", "tcp", 3), slow("s2", "32", "tcp", 3), slow("p1", "33", "serial", 12)}}});
    ASSERT_TRUE(sim->running()) << sim->error();

    auto tcp = [this](const std::string& name, const std::string& code, const std::string& logger) {
      LocationSpec l{name, code};
      l.port = std::to_string(sim->tcpPort(logger));
      l.subfolder = name;
      l.selecteren = "Yes";
      return l;
    };
    LocationSpec portA{"PortA", "PA"};
    portA.linkType = "1";
    portA.subfolder = "PortA";
    portA.selecteren = "Yes";
    LocationSpec portAagain = portA;  // the same port: served after PortA on its line
    portAagain.name = portAagain.subfolder = "PortAagain";
    portAagain.code = "PB";
    folder.write({tcp("s1", "C1", "s1"), tcp("s2", "C2", "s2"), portA, portAagain, tcp("Later", "C9", "s1")});
    folder.dir.write("VERuzudive.ini", settingsIni(folder.data(), folder.backup()) + "LINES=3\r\n");

    app = std::make_unique<App>(host, link);
    app->programFolder = folder.dir.path();
    app->lineProgram = VZ_PROGRAM;
    ASSERT_TRUE(readSettings(*app));
    ASSERT_EQ(app->settings.linesAtOnce, 3);
    mainWindow = std::make_unique<MainWindow>(*app);
    mainWindow->load();
    view = std::make_unique<MainWindowView>(*app, *mainWindow);
    view->show();
    mainWindow->activate();
  }

  void TearDown() override {
    view.reset();
    mainWindow.reset();
  }

  TempDir loggers;
  std::unique_ptr<SimulatorProcess> sim;
  ProgramFolder folder;
  FakeHost host;
  NullLink link;
  std::unique_ptr<App> app;
  std::unique_ptr<MainWindow> mainWindow;
  std::unique_ptr<MainWindowView> view;
};

TEST_F(MainWindowLinesView, StopEndsEveryLineAndEachLocationClosesAsInASerialRun) {
  ScopedEnv home("VERUZUDIVE_HOME", folder.dir.path());
  ScopedEnv com1("VERUZUDIVE_COM1", sim->serialPath("p1"));

  // Stop once each busy location has stored a file and is fetching the next.
  std::vector<std::string> linePids;
  bool stopped = false;
  auto lastLook = std::chrono::steady_clock::now();
  host.onProcessEvents = [&] {
    view->render();
    if (stopped || std::chrono::steady_clock::now() - lastLook < std::chrono::milliseconds(100)) return;
    lastLook = std::chrono::steady_clock::now();
    for (int nr : {1, 2, 3})
      if (app->run.tally(nr).stored < 1 || app->run.tally(nr).stored >= app->run.tally(nr).files) return;
    if (!view->startButton()->isEnabled()) return;
    linePids = lineProcessesOf(folder.dir.path());
    stopped = true;
    QTest::mouseClick(view->startButton(), Qt::LeftButton);
  };
  QTest::mouseClick(view->startButton(), Qt::LeftButton);
  host.onProcessEvents = [&] { view->render(); };

  const std::string errors = folder.dir.read("veruzudive.log");
  SCOPED_TRACE(errors);
  ASSERT_TRUE(stopped);
  EXPECT_EQ(linePids.size(), 3u);
  for (const std::string& pid : linePids) EXPECT_FALSE(fs::exists("/proc/" + pid)) << pid;
  EXPECT_TRUE(lineProcessesOf(folder.dir.path()).empty());

  // The three busy locations closed as stopped, in list order with those never called.
  EXPECT_EQ(app->run.outcome.failed,
            (std::vector<std::string>{"s1: Stopt by hand!", "s2: Stopt by hand!", "PortA: Stopt by hand!",
                                      "PortAagain: not called: Stopt by hand!",
                                      "Later: not called: Stopt by hand!"}));
  const std::string rows[] = {"s1", "s2", "PortA"};
  const std::string codes[] = {"C1", "C2", "PA"};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(rows[k]);
    const int nr = k + 1;
    EXPECT_EQ(mainWindow->locationList.cell(nr, 8), "!");
    EXPECT_EQ(mainWindow->locationList.cell(nr, 9), "Stopped: Stopt by hand!");
    const std::string event = readBytes(folder.data() + rows[k] + "/ZAZEZADA." + codes[k]);
    EXPECT_NE(event.find("Stopt by hand!"), std::string::npos) << event;
    EXPECT_NE(event.find("Closing line"), std::string::npos) << event;
    // What was stored stays, with its backup; the file cut off by the stop is not there.
    const std::vector<std::string> stored = storedFiles(folder.data() + rows[k]);
    EXPECT_EQ(std::to_string(stored.size()), mainWindow->locationList.cell(nr, 5));
    EXPECT_GE(stored.size(), 1u);
    EXPECT_LT(static_cast<int>(stored.size()), app->run.tally(nr).files);
    for (const std::string& name : stored)
      EXPECT_EQ(readBytes(folder.backup() + name), readBytes(folder.data() + rows[k] + "/" + name)) << name;
  }
  for (int nr : {4, 5}) {
    EXPECT_EQ(mainWindow->locationList.cell(nr, 8), "-") << nr << " shows it was not called";
    EXPECT_EQ(mainWindow->locationList.cell(nr, 7), "0") << nr;
  }
  EXPECT_FALSE(fs::exists(folder.data() + "PortAagain"));
  EXPECT_FALSE(fs::exists(folder.data() + "Later"));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.data() + "SesLog"), fs::directory_iterator()), 1);

  // The run is over: the lock is free and the window takes the next Start.
  EXPECT_TRUE(lockIsFree(folder.dir.path()));
  EXPECT_FALSE(app->run.busy);
  EXPECT_EQ(view->startButton()->text().toStdString(), "Start");
  EXPECT_TRUE(view->startButton()->isEnabled());
  for (int nr = 1; nr <= 5; ++nr) mainWindow->locationList.setChecked(nr, false);
  view->render();
  QTest::mouseClick(view->startButton(), Qt::LeftButton);
  EXPECT_EQ(host.boxTexts(), (std::vector<std::string>{"No row selected!"}));
  EXPECT_TRUE(lockIsFree(folder.dir.path()));
}

// A process that has ended but was not waited for: its entry stays, in state Z.
bool isZombie(const std::string& pid) {
  const std::string stat = readBytes("/proc/" + pid + "/stat");
  const size_t paren = stat.rfind(')');
  return paren != std::string::npos && paren + 2 < stat.size() && stat[paren + 2] == 'Z';
}

// Three TCP loggers on two lines at once, in the real event loop: a box the operator
// opens has its own loop, and the lines must not wait for it.
class MainWindowLinesBox : public testing::Test {
 protected:
  void SetUp() override {
    nlohmann::json loggers;
    for (const char* name : {"s1", "s2", "s3"})
      loggers.push_back({{"name", name},
                         {"root", generateLogger(loggerDir, name, std::string("4") + name[1], 1)},
                         {"tcp", "127.0.0.1:0"}});
    sim = std::make_unique<SimulatorProcess>(nlohmann::json{{"loggers", loggers}});
    ASSERT_TRUE(sim->running()) << sim->error();
    std::vector<LocationSpec> locations;
    for (const char* name : {"s1", "s2", "s3"}) {
      LocationSpec l{name, std::string("C") + name[1]};
      l.port = std::to_string(sim->tcpPort(name));
      l.subfolder = name;
      l.selecteren = "Yes";
      locations.push_back(l);
    }
    folder.write(locations);
    folder.dir.write("VERuzudive.ini", settingsIni(folder.data(), folder.backup()) + "LINES=2\r\n");

    app = std::make_unique<App>(host, link);
    app->programFolder = folder.dir.path();
    app->lineProgram = VZ_PROGRAM;
    ASSERT_TRUE(readSettings(*app));
    mainWindow = std::make_unique<MainWindow>(*app);
    mainWindow->load();
    view = std::make_unique<MainWindowView>(*app, *mainWindow);
    hook = host.addEventHook([this] { view->render(); });
    host.setMainWidget(view.get());
    view->show();
    mainWindow->activate();
  }

  void TearDown() override {
    host.removeEventHook(hook);
    view.reset();
    mainWindow.reset();
  }

  bool allServed() const {
    for (int nr = 1; nr <= 3; ++nr)
      if (mainWindow->locationList.cell(nr, 8) != "V") return false;
    return true;
  }

  // Presses Close once the first line is at work, then hands the question to `answer`,
  // which is called every 20 ms while the box is open until it returns the button to press.
  void closeDuringTheRun(std::function<QMessageBox::StandardButton()> answer) {
    bool pressed = false;
    QTimer looker;
    QObject::connect(&looker, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      boxText = box->text().toStdString();
      if (const QMessageBox::StandardButton button = answer(); button != QMessageBox::NoButton)
        box->button(button)->click();
    });
    looker.start(20);
    const int id = host.addEventHook([&] {
      if (pressed) return;
      linePids = lineProcessesOf(folder.dir.path());
      if (linePids.empty() || !view->closeButton()->isEnabled()) return;
      pressed = true;
      // From the event loop, not from inside the hook.
      QTimer::singleShot(0, view.get(), [this] { QTest::mouseClick(view->closeButton(), Qt::LeftButton); });
    });
    QTest::mouseClick(view->startButton(), Qt::LeftButton);
    host.removeEventHook(id);
    ASSERT_TRUE(pressed);
  }

  TempDir loggerDir;
  std::unique_ptr<SimulatorProcess> sim;
  ProgramFolder folder;
  QtHost host;
  NullLink link;
  std::unique_ptr<App> app;
  std::unique_ptr<MainWindow> mainWindow;
  std::unique_ptr<MainWindowView> view;
  int hook = 0;
  std::vector<std::string> linePids;
  std::string boxText;
};

TEST_F(MainWindowLinesBox, TheLinesGoOnWhileTheCloseQuestionIsOpen) {
  ScopedEnv home("VERUZUDIVE_HOME", folder.dir.path());
  const auto opened = std::chrono::steady_clock::now();
  bool servedMeanwhile = false;
  std::vector<std::string> pidsSeen;
  closeDuringTheRun([&] {
    for (const std::string& pid : lineProcessesOf(folder.dir.path()))
      if (std::find(pidsSeen.begin(), pidsSeen.end(), pid) == pidsSeen.end()) pidsSeen.push_back(pid);
    const bool reaped = std::none_of(pidsSeen.begin(), pidsSeen.end(), isZombie) &&
                        lineProcessesOf(folder.dir.path()).empty();
    if (allServed() && reaped) servedMeanwhile = true;
    // Long enough for three small locations many times over; then the run is given up on.
    const bool late = std::chrono::steady_clock::now() - opened > std::chrono::seconds(20);
    return servedMeanwhile || late ? QMessageBox::No : QMessageBox::NoButton;
  });

  SCOPED_TRACE(folder.dir.read("veruzudive.log"));
  EXPECT_EQ(boxText, "A run is busy. Stop it and close once the locations have closed?");
  EXPECT_TRUE(servedMeanwhile) << "every location served, the third line started and every line reaped "
                                  "while the question waited for its answer";
  EXPECT_GE(pidsSeen.size(), 1u);
  EXPECT_TRUE(allServed());
  EXPECT_TRUE(app->run.outcome.failed.empty());
  EXPECT_FALSE(host.ending()) << "No leaves the window open";
  EXPECT_TRUE(lockIsFree(folder.dir.path()));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.data() + "SesLog"), fs::directory_iterator()), 1);
}

TEST_F(MainWindowLinesBox, YesToCloseStopsTheRunAndClosesOnceTheLinesHaveClosed) {
  ScopedEnv home("VERUZUDIVE_HOME", folder.dir.path());
  closeDuringTheRun([] { return QMessageBox::Yes; });

  SCOPED_TRACE(folder.dir.read("veruzudive.log"));
  EXPECT_TRUE(host.ending());
  EXPECT_EQ(host.exitCode(), 0);
  EXPECT_TRUE(mainWindow->closed);
  EXPECT_FALSE(app->run.busy);
  for (const std::string& pid : linePids) EXPECT_FALSE(fs::exists("/proc/" + pid)) << pid << " left behind";
  EXPECT_TRUE(lockIsFree(folder.dir.path()));
  // Stopped as Stop does: what was not finished says the operator stopped it.
  EXPECT_FALSE(app->run.outcome.failed.empty());
  for (const std::string& failed : app->run.outcome.failed)
    EXPECT_NE(failed.find("Stopped by the operator!"), std::string::npos) << failed;
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.data() + "SesLog"), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace vz::test
