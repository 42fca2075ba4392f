// The host of an unattended run without a window system, and the poll() wait it sleeps in.
// The time bounds are safety nets that tell a wait that ended from one that ran out.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/PollHost.h"
#include "platform/PollWait.h"
#include "platform/SignalPipe.h"

namespace vz::test {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

struct Pipe {
  int fd[2] = {-1, -1};
  Pipe() { EXPECT_EQ(::pipe2(fd, O_NONBLOCK | O_CLOEXEC), 0); }
  ~Pipe() {
    ::close(fd[0]);
    ::close(fd[1]);
  }
  int reader() const { return fd[0]; }
  void put() const { EXPECT_EQ(::write(fd[1], "x", 1), 1); }
  int drain() const {
    char buf[16];
    int n = 0;
    while (::read(fd[0], buf, 1) == 1) ++n;
    return n;
  }
};

TEST(PollWait, EndsForAReadyDescriptorAndOtherwiseAtItsEnd) {
  Pipe line;
  const int fds[] = {line.reader()};
  line.put();
  auto start = Clock::now();
  pollWait({.fds = fds, .events = POLLIN, .end = start + seconds(30)});
  EXPECT_LT(Clock::now() - start, seconds(10));

  line.drain();
  start = Clock::now();
  const uint64_t wakes = pollWait({.fds = fds, .events = POLLIN, .end = start + milliseconds(50)});
  EXPECT_GE(Clock::now() - start, milliseconds(50));
  EXPECT_GE(wakes, 1u);
}

// The program's own event is handled and the wait goes on; it ends only when the event made
// its stop condition hold, or at its end.
TEST(PollWait, AnEventIsHandledWithoutEndingTheWaitUnlessItsStopHolds) {
  Pipe events;
  const int eventFds[] = {events.reader()};
  int handled = 0;
  events.put();
  auto start = Clock::now();
  pollWait({.end = start + milliseconds(100), .eventFds = eventFds, .onEvent = [&] {
              handled += events.drain();
            }});
  EXPECT_EQ(handled, 1);
  EXPECT_GE(Clock::now() - start, milliseconds(100));

  events.put();
  start = Clock::now();
  pollWait({.end = start + seconds(30),
            .eventFds = eventFds,
            .onEvent = [&] { handled += events.drain(); },
            .stop = [&] { return handled == 2; }});
  EXPECT_EQ(handled, 2);
  EXPECT_LT(Clock::now() - start, seconds(10));
}

TEST(PollWait, AnEndingProgramDoesNotSleep) {
  const uint64_t wakes = pollWait({.end = Clock::now() + seconds(30), .ending = [] { return true; }});
  EXPECT_EQ(wakes, 0u);
}

TEST(PollHost, AMessageGoesToTheSinkAndGetsTheAnswerThatChangesNothing) {
  PollHost host;
  std::vector<std::string> told;
  host.setSink([&](const std::string& text) { told.push_back(text); });
  const std::pair<MsgButtons, MsgAnswer> cases[] = {{MsgButtons::Ok, MsgAnswer::Ok},
                                                    {MsgButtons::YesNo, MsgAnswer::No},
                                                    {MsgButtons::YesNoCancel, MsgAnswer::Cancel}};
  for (const auto& [buttons, answer] : cases) EXPECT_EQ(host.messageBox("Sure?", buttons), answer);
  ModalWindow window;
  host.showModal(window);
  ASSERT_EQ(told.size(), 4u);
  EXPECT_EQ(told[0], "Sure?");
  EXPECT_EQ(told[3], "A window was not shown: nobody can answer it in an automatic run.");
}

// A location's name reaches standard error; a terminal must not take it for commands.
TEST(PollHost, StandardErrorShowsControlCharactersEscaped) {
  PollHost host;
  std::ostringstream captured;
  std::streambuf* const before = std::cerr.rdbuf(captured.rdbuf());
  host.errorOutput("Brug\x1b[2J\x1b]0;owned\x07: failed");
  host.errorOutput(
      "Sluis\xC2\x9B"
      "31m \xC3\xA9 ok");
  std::cerr.rdbuf(before);
  EXPECT_EQ(captured.str(),
            "veruzudive: Brug\\x1b[2J\\x1b]0;owned\\x07: failed\n"
            "veruzudive: Sluis\\x9b31m \xC3\xA9 ok\n");
}

TEST(PollHost, HandlesItsEventsBetweenStepsOnlyWhenOneCame) {
  PollHost host;
  Pipe events;
  int handled = 0;
  host.addEventSource(events.reader(), [&] {
    handled += events.drain();
    return true;
  });
  host.processEvents();
  EXPECT_EQ(handled, 0);
  events.put();
  host.processEvents();
  EXPECT_EQ(handled, 1);
}

// A source whose descriptor closed is dropped: it neither runs again nor keeps a wait awake.
TEST(PollHost, ASourceThatSaysItIsDoneIsWatchedNoLonger) {
  PollHost host;
  int fd[2] = {-1, -1};
  ASSERT_EQ(::pipe2(fd, O_NONBLOCK | O_CLOEXEC), 0);
  ::close(fd[1]);  // the reader sees the end at once, and for ever
  int calls = 0;
  host.addEventSource(fd[0], [&] {
    ++calls;
    return false;
  });
  const auto start = Clock::now();
  host.wait(0.1);
  host.processEvents();
  EXPECT_EQ(calls, 1);
  EXPECT_GE(Clock::now() - start, milliseconds(100));
  ::close(fd[0]);
}

TEST(PollHost, AfterTheEndNoWaitSleeps) {
  PollHost host;
  host.endProgram(3);
  host.endProgram(4);  // the first end holds
  const auto start = Clock::now();
  host.wait(30);
  host.waitReadable({}, 30);
  EXPECT_LT(Clock::now() - start, seconds(10));
  EXPECT_TRUE(host.ending());
  EXPECT_EQ(host.exitCode(), 3);
}

TEST(PollHost, WaitWhileBusyEndsWhenTheWorkIsDone) {
  PollHost host;
  int asked = 0;
  const auto start = Clock::now();
  host.waitWhileBusy(30, [&] { return ++asked < 3; });
  EXPECT_EQ(asked, 3);
  EXPECT_LT(Clock::now() - start, seconds(10));
}

// A stop signal reaches the program's handler during a wait, and the handler's stop ends it.
TEST(PollHost, AStopSignalDuringAWaitReachesTheHandler) {
  PollHost host;
  SignalPipe stopSignals;
  ASSERT_TRUE(stopSignals.active());
  std::vector<std::string> got;
  host.addEventSource(stopSignals.descriptor(), [&] {
    for (const std::string& name : stopSignals.take()) got.push_back(name);
    return true;
  });
  std::thread sender([] {
    std::this_thread::sleep_for(milliseconds(50));
    ::kill(::getpid(), SIGTERM);
  });
  const auto start = Clock::now();
  host.wait(30, [&] { return !got.empty(); });
  sender.join();
  EXPECT_EQ(got, std::vector<std::string>{"SIGTERM"});
  EXPECT_LT(Clock::now() - start, seconds(10));
}

}  // namespace
}  // namespace vz::test
