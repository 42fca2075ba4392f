#include <gtest/gtest.h>
#include <QApplication>
#include <QTimer>

#include <chrono>
#include <string>
#include <vector>

#include "gui/services/QtHost.h"

namespace vz::test {
namespace {

using Clock = std::chrono::steady_clock;

double elapsedSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

TEST(QtHost, AWaitKeepsHandlingEventsWithoutSpinning) {
  QtHost host;
  int hooks = 0;
  const int id = host.addEventHook([&] { ++hooks; });
  bool timerFired = false;
  QTimer::singleShot(20, [&] { timerFired = true; });

  const auto start = Clock::now();
  host.wait(0.2);
  const double took = elapsedSince(start);

  EXPECT_GE(took, 0.19);  // never ends early
  EXPECT_TRUE(timerFired);
  // Rendered at every slice of about 10 ms: often enough, and no busy loop.
  EXPECT_GE(hooks, 3);
  EXPECT_LE(hooks, 40);
  host.removeEventHook(id);
  host.processEvents();
  EXPECT_LE(hooks, 40);
}

TEST(QtHost, AWaitEndsAsSoonAsItsStopConditionHolds) {
  QtHost host;
  bool stop = false;
  QTimer::singleShot(30, [&] { stop = true; });
  const auto start = Clock::now();
  host.wait(120.0, [&] { return stop; });
  EXPECT_TRUE(stop);
  EXPECT_LT(elapsedSince(start), 60.0);  // far from the two minutes asked for
}

TEST(QtHost, EndingTheProgramEndsAWaitInProgress) {
  QtHost host;
  QTimer::singleShot(30, [&] { host.endProgram(3); });
  const auto start = Clock::now();
  host.wait(120.0);
  EXPECT_LT(elapsedSince(start), 60.0);  // far from the two minutes asked for
  EXPECT_TRUE(host.ending());
  EXPECT_EQ(host.exitCode(), 3);
  host.wait(120.0);  // nothing waits once the program ends
  EXPECT_LT(elapsedSince(start), 60.0);
}

TEST(QtHost, UnattendedMessagesGoToTheSinkAndCountAsOk) {
  QtHost host;
  std::vector<std::string> sunk;
  bool unattended = true;
  host.setUnattended([&] { return unattended; }, [&](const std::string& t) { sunk.push_back(t); });
  EXPECT_EQ(host.messageBox("VERuzudive.ini not found!"), MsgAnswer::Ok);
  EXPECT_EQ(host.messageBox("Overwrite?", MsgButtons::YesNo), MsgAnswer::No);
  EXPECT_EQ(sunk, (std::vector<std::string>{"VERuzudive.ini not found!", "Overwrite?"}));
}

}  // namespace
}  // namespace vz::test
