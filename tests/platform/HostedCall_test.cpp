#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/HostedCall.h"
#include "support/FakeHost.h"

namespace vz::test {
namespace {

// The work waits until the host has handled events, which it can do only when the two run
// side by side; the bound is a safety net against a hang, not a timing.
TEST(HostedCall, TheHostHandlesEventsWhileTheWorkRuns) {
  FakeHost host;
  std::atomic<bool> handled{false};
  host.onProcessEvents = [&] { handled = true; };
  bool sawEvents = false;
  runWhileHandlingEvents(host, [&] {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!handled && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    sawEvents = handled;
  });
  EXPECT_TRUE(sawEvents);
}

TEST(HostedCall, AHostThatIsEndingStillSeesTheWorkFinished) {
  FakeHost host;
  host.endProgram(0);
  bool finished = false;
  runWhileHandlingEvents(host, [&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    finished = true;
  });
  EXPECT_TRUE(finished);
  EXPECT_EQ(host.processEventsCalls, 0);
}

TEST(HostedCall, AFailureOfTheWorkReachesTheCaller) {
  FakeHost host;
  EXPECT_THROW(runWhileHandlingEvents(host, [] { throw std::runtime_error("disk gone"); }),
               std::runtime_error);
}

}  // namespace
}  // namespace vz::test
