#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "gui/services/QtHost.h"

namespace vz::test {
namespace {

using Clock = std::chrono::steady_clock;

double elapsedSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A wait that woke every 10 ms would look at its stop condition about 30 times in 0.3 s;
// one that sleeps until something happens looks a handful of times.
constexpr uint64_t kFewWakes = 8;

TEST(QtHost, AWaitSleepsUntilItsDeadlineAndDrawsOnlyWhatTheCoreChanged) {
  QtHost host;
  int hooks = 0;
  const int id = host.addEventHook([&] { ++hooks; });
  bool timerFired = false;
  QTimer::singleShot(20, [&] { timerFired = true; });

  const uint64_t before = host.wakes();
  const auto start = Clock::now();
  host.wait(0.3);
  EXPECT_GE(elapsedSince(start), 0.29);  // never ends early
  EXPECT_TRUE(timerFired);
  EXPECT_LE(host.wakes() - before, kFewWakes);
  // Drawn once when the core handed over; the timer changed nothing on screen.
  EXPECT_EQ(hooks, 1);
  host.removeEventHook(id);
  host.processEvents();
  EXPECT_EQ(hooks, 1);
}

TEST(QtHost, EventsThatChangeNothingAreNotDrawnAndAChangeIs) {
  QtHost host;
  int hooks = 0;
  host.addEventHook([&] { ++hooks; });
  // A busy window: a timer every 2 ms, none of it the core's business.
  QTimer ticker;
  int ticks = 0;
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    if (++ticks == 20) host.changed();  // a signal handler stopped the run
  });
  ticker.start(2);
  host.wait(0.2, [&] { return ticks >= 40; });
  ticker.stop();
  EXPECT_GE(ticks, 40);
  // Once at the hand-over and once for the change, not once per event.
  EXPECT_EQ(hooks, 2);

  // Each time the core hands over it may have changed the run: drawn again.
  host.processEvents();
  host.processEvents();
  EXPECT_EQ(hooks, 4);
}

TEST(QtHost, AnAutomaticRunWithoutADisplayDrawsNothing) {
  QtHost host;
  int hooks = 0;
  host.addEventHook([&] { ++hooks; });
  bool unattended = true;
  host.setUnattended([&] { return unattended; }, [](const std::string&) {});
  host.processEvents();
  host.wait(0.05);
  host.changed();
  host.wait(0.05);
  EXPECT_EQ(hooks, 0);
  unattended = false;
  host.processEvents();
  EXPECT_EQ(hooks, 1);
}

struct Pipe {
  int fds[2] = {-1, -1};
  Pipe() {
    EXPECT_EQ(::pipe(fds), 0);
    ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
  }
  ~Pipe() {
    ::close(fds[0]);
    ::close(fds[1]);
  }
  bool readable() const {
    pollfd p{fds[0], POLLIN, 0};
    return ::poll(&p, 1, 0) == 1;
  }
  bool writable() const {
    pollfd p{fds[1], POLLOUT, 0};
    return ::poll(&p, 1, 0) == 1;
  }
};

TEST(QtHost, AWaitOnADescriptorEndsWhenItIsReadyAndNotBefore) {
  QtHost host;
  Pipe pipe;
  const uint64_t before = host.wakes();
  QTimer::singleShot(50, [&] { ASSERT_EQ(::write(pipe.fds[1], "x", 1), 1); });
  host.waitReadable(std::span<const int>(pipe.fds, 1), 120.0);
  EXPECT_TRUE(pipe.readable());
  EXPECT_LE(host.wakes() - before, kFewWakes);

  // A full pipe takes nothing more until its reader drains it.
  char buf[4096] = {};
  while (::write(pipe.fds[1], buf, sizeof buf) > 0) {
  }
  ASSERT_FALSE(pipe.writable());
  QTimer::singleShot(50, [&] {
    while (::read(pipe.fds[0], buf, sizeof buf) == static_cast<ssize_t>(sizeof buf)) {
    }
  });
  host.waitWritable(pipe.fds[1], 120.0);
  EXPECT_TRUE(pipe.writable());
}

TEST(QtHost, AWaitOnADescriptorStillEndsOnStopAndDeadline) {
  QtHost host;
  Pipe pipe;
  bool stop = false;
  QTimer::singleShot(30, [&] { stop = true; });
  uint64_t before = host.wakes();
  host.waitReadable(std::span<const int>(pipe.fds, 1), 120.0, [&] { return stop; });
  EXPECT_TRUE(stop);
  EXPECT_LE(host.wakes() - before, kFewWakes);

  before = host.wakes();
  const auto start = Clock::now();
  host.waitReadable(std::span<const int>(pipe.fds, 1), 0.2);
  EXPECT_GE(elapsedSince(start), 0.19);
  EXPECT_FALSE(pipe.readable());
  EXPECT_LE(host.wakes() - before, kFewWakes);
}

TEST(QtHost, AWaitWhileBusyAsksUntilTheWorkEnds) {
  QtHost host;
  int asked = 0;
  host.waitWhileBusy(120.0, [&] { return ++asked < 5; });
  EXPECT_EQ(asked, 5);
}

TEST(QtHost, AWaitEndsAsSoonAsItsStopConditionHolds) {
  QtHost host;
  bool stop = false;
  QTimer::singleShot(30, [&] { stop = true; });
  const auto start = Clock::now();
  const uint64_t before = host.wakes();
  host.wait(120.0, [&] { return stop; });
  EXPECT_TRUE(stop);
  EXPECT_LT(elapsedSince(start), 60.0);  // far from the two minutes asked for
  EXPECT_LE(host.wakes() - before, kFewWakes);
}

// A wait of no time, or one whose stop condition already holds, is the core's way of letting
// the window catch up: what is pending must still be handled.
TEST(QtHost, AWaitWithNothingToWaitForStillHandlesPendingEvents) {
  QtHost host;
  int handled = 0;
  QTimer::singleShot(0, [&] { ++handled; });
  host.wait(0.0);
  EXPECT_EQ(handled, 1);
  QTimer::singleShot(0, [&] { ++handled; });
  const auto start = Clock::now();
  host.wait(120.0, [] { return true; });
  EXPECT_EQ(handled, 2);
  EXPECT_LT(elapsedSince(start), 60.0);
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

// Unattended without a display, a wait sleeps in poll(): on its own descriptor, and on the
// descriptors whose events the loop must still handle (the stop signals' pipe).
TEST(QtHost, AQuietWaitEndsOnItsDescriptorItsDeadlineAndAnEventThatStopsIt) {
  QtHost host;
  Pipe line;
  Pipe stopPipe;
  bool stop = false;
  QSocketNotifier notifier(stopPipe.fds[0], QSocketNotifier::Read);
  QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
    char byte = 0;
    stop = ::read(stopPipe.fds[0], &byte, 1) == 1;
  });
  host.setUnattended([] { return true; }, [](const std::string&) {});
  host.setQuietWaits({stopPipe.fds[0]});

  auto start = Clock::now();
  host.waitReadable(std::span<const int>(line.fds, 1), 0.2);
  EXPECT_GE(elapsedSince(start), 0.19);

  ASSERT_EQ(::write(line.fds[1], "x", 1), 1);
  start = Clock::now();
  host.waitReadable(std::span<const int>(line.fds, 1), 120.0);
  EXPECT_LT(elapsedSince(start), 60.0);

  std::thread signaller([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ASSERT_EQ(::write(stopPipe.fds[1], "s", 1), 1);
  });
  const uint64_t before = host.wakes();
  start = Clock::now();
  host.wait(120.0, [&] { return stop; });
  signaller.join();
  EXPECT_TRUE(stop);
  EXPECT_LT(elapsedSince(start), 60.0);
  EXPECT_LE(host.wakes() - before, kFewWakes);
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

TEST(QtHost, ABoxDuringALocationsTurnNamesItAndDoesNotWait) {
  QtHost host;
  host.setRunLocation("Brug");
  // A modal box would wait here until the test's time-out: this one returns at once.
  EXPECT_EQ(host.messageBox("No connection with remote host", MsgButtons::Ok, MsgIcon::Information),
            MsgAnswer::Ok);
  QMessageBox* shown = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) shown = box;
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->text().toStdString(), "Brug: No connection with remote host");
  EXPECT_FALSE(shown->isModal());
  shown->close();

  // Outside a turn a box waits for its answer as before.
  host.setRunLocation({});
  QTimer::singleShot(50, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
        box->button(QMessageBox::Ok)->click();
  });
  const auto start = Clock::now();
  EXPECT_EQ(host.messageBox("Plain box"), MsgAnswer::Ok);
  EXPECT_GE(elapsedSince(start), 0.04) << "waited for the press";
}

}  // namespace
}  // namespace vz::test

namespace vz {
namespace {

TEST(QtHost, QuestionButtonsSpeakTheLanguage) {
  struct Case {
    const char* lang;
    const char* yes;
    const char* no;
  };
  const Case cases[] = {{"NL", "&Ja", "&Nee"},
                        {"UK", "&Yes", "&No"},
                        {"DL", "&Ja", "&Nein"},
                        {"FR", "&Oui", "&Non"},
                        {"IT", "&S\xC3\xAC", "&No"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    QtHost host;
    host.setLanguage([&c] { return std::string(c.lang); });
    QString yes, no;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      yes = box->button(QMessageBox::Yes)->text();
      no = box->button(QMessageBox::No)->text();
      box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(host.messageBox("?", MsgButtons::YesNo, MsgIcon::Question), MsgAnswer::No);
    EXPECT_EQ(yes.toStdString(), c.yes);
    EXPECT_EQ(no.toStdString(), c.no);
  }
}

}  // namespace
}  // namespace vz
