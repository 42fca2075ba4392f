/*
 * Drives vz::Run over three LAN locations through a scripted link that replays queued replies in
 * order, and records every view callback as a text. The tests cover the show/served order, retry
 * rounds that call only a failed location again, stopping by hand or by signal, refusal while
 * another holder has the run lock, boxes tagged with the current location, and an empty list.
 * Failures must reach host.errorLines only after the run has ended, in list order, equal to the
 * outcome's failed list, and they set the exit status.
 */
#include "collect/Run.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/App.h"
#include "collect/RunOutcome.h"
#include "platform/RunLock.h"
#include "session/SessionFixture.h"
#include "session/StopRun.h"
#include "support/AppFixture.h"
#include "support/FakeHost.h"
#include "support/ProgramProcess.h"
#include "support/ScriptedLink.h"
#include "support/TempDir.h"

namespace vz::test {
namespace {

// What a run shows, recorded without any window.
class RecordingView : public LineWindow {
 public:
  // Each callback appends one text, so a whole run compares as a single vector of strings.
  std::vector<std::string> seen;
  void showLocation(int nr) override { seen.push_back("show " + std::to_string(nr)); }
  void locationServed(int nr) override { seen.push_back("served " + std::to_string(nr)); }
  void runStarted() override { seen.push_back("started"); }
  // The text tells apart a run that called at least one location from one that called none.
  void runEnded(bool anyCalled) override { seen.push_back(anyCalled ? "ended" : "ended, none called"); }
};

// Three locations on one scripted link, driven through the run object alone.
class RunObject : public ::testing::Test {
 public:
  TempDir dir;
  FakeHost host;
  ScriptedLink link{host};
  App app{host, link};
  RecordingView view;

  // Locations 1 to 3 get codes 012, 013 and 014 and a subfolder named after the location. The
  // station passed to goodSession then decides the stored file's ending, e.g. station 12 gives
  // ZAZEZADA.012 under Brug.
  RunObject() {
    prepareApp(app, dir, {.backupFolder = "backup/", .createDataFolder = true, .repeats = 1});
    // staleDays 0 and one repeat keep each location to a single session per pass.
    app.settings.staleDays = 0;
    const char* names[] = {"Brug", "Dijk", "Sluis"};
    for (int i = 1; i <= 3; ++i)
      prepareLanLocation(app, i,
                         {.name = names[i - 1],
                          .code = "01" + std::to_string(i + 1),
                          .subfolder = names[i - 1],
                          .port = "5000"})
          .sensorSets = "1";
    app.locationCount = 3;
    app.run.listLocations(3);
    // autoMode makes the run unattended; the box test turns it off to see a box raised.
    app.autoMode = true;
  }

  // Queues one successful session in the order it is read: an Ack carrying a time, then the
  // listing's size, its one line and an empty end, then the file's size, the trend data and an
  // empty end.
  void goodSession(const std::string& station) {
    link.reply(ReceiveStatus::Ok, ReplyType::Ack, "10:30:05");
    const std::string list = "D1210.PTM\r\n";
    link.reply(ReceiveStatus::Ok, ReplyType::Listing, std::to_string(list.size()), "1");
    link.reply(ReceiveStatus::Ok, ReplyType::Listing, list);
    link.reply(ReceiveStatus::Ok, ReplyType::Listing, "");
    const std::string data = SessionFixture::trend(station, "10-12-26");
    link.reply(ReceiveStatus::Ok, ReplyType::File, std::to_string(data.size()), "1");
    link.reply(ReceiveStatus::Ok, ReplyType::File, data);
    link.reply(ReceiveStatus::Ok, ReplyType::File, "");
  }
  // Two NAK replies make the next location in turn fail. The tests expect the failure text "No
  // response on receive time from Datalogger!" for it.
  void failedSession() {
    link.reply(ReceiveStatus::Ok, ReplyType::Nak, "NAK");
    link.reply(ReceiveStatus::Ok, ReplyType::Nak, "NAK");
  }
  // tallies is indexed by location number, so slot 0 is skipped and the three marks come out in
  // list order.
  std::vector<LocationMark> marks() const {
    std::vector<LocationMark> out;
    for (int i = 1; i <= 3; ++i) out.push_back(app.run.tallies[static_cast<size_t>(i)].mark);
    return out;
  }
};

TEST_F(RunObject, ServesItsListAndSummarisesFailuresAfterTheRunInListOrder) {
  goodSession("12");
  failedSession();
  goodSession("14");
  std::vector<size_t> errorLinesDuringRun;
  // This hook runs while the run is busy. Recording the error-line count there proves that nothing
  // was told before the run ended.
  host.onProcessEvents = [&] { errorLinesDuringRun.push_back(host.errorLines.size()); };

  vz::Run run(app, view);
  // The replies are taken in queue order, so Brug gets the first good session, Dijk the failure
  // and Sluis the second good one.
  EXPECT_EQ(run.go({1, 2, 3}), vz::Run::End::Done);

  EXPECT_TRUE(run.anyCalled());
  EXPECT_EQ(marks(),
            (std::vector<LocationMark>{LocationMark::Served, LocationMark::Failed, LocationMark::Served}));
  EXPECT_EQ(view.seen, (std::vector<std::string>{"started", "show 1", "served 1", "show 2", "served 2",
                                                 "show 3", "served 3", "ended"}));
  EXPECT_EQ(app.run.outcome.failed,
            (std::vector<std::string>{"Dijk: No response on receive time from Datalogger!"}));
  EXPECT_EQ(host.errorLines, app.run.outcome.failed);
  for (const size_t n : errorLinesDuringRun) EXPECT_EQ(n, 0u) << "nothing is told before the run has ended";
  EXPECT_EQ(runExitStatus(app), kExitLocationsFailed);
  EXPECT_FALSE(app.run.busy);
  EXPECT_TRUE(runLockFree(dir.path()));
  // Each location's files are stored under its own subfolder of the data folder.
  EXPECT_TRUE(std::filesystem::exists(dir.file("data") + "/Brug/ZAZEZADA.012"));
  EXPECT_TRUE(std::filesystem::exists(dir.file("data") + "/Sluis/ZAZEZADA.014"));
  // An unattended run raises no box even when a location fails.
  EXPECT_TRUE(host.boxes.empty());
}

// A retry round calls only the failed location again, after the main pass; the summary
// tells how each location ended, once.
TEST_F(RunObject, RetryRoundsCallTheFailedLocationAgainAndTellOnlyItsLastOutcome) {
  struct Case {
    int dijkFailures;
    int servedAtRound;  // 0: not served
  };
  for (const Case c : {Case{2, 2}, Case{2, 0}}) {
    SCOPED_TRACE(c.servedAtRound);
    // In Case{2,2} two rounds are allowed: Dijk fails in the main pass and in round 1, then
    // goodSession("13") serves it in round 2. In Case{2,0} one round is allowed and both of Dijk's
    // calls fail, so it ends as failed.
    app.settings.retryRounds = static_cast<int16_t>(c.servedAtRound == 0 ? 1 : 2);
    host.errorLines.clear();
    view.seen.clear();
    goodSession("12");
    failedSession();
    goodSession("14");
    for (int k = 1; k < c.dijkFailures; ++k) failedSession();
    if (c.servedAtRound > 0) goodSession("13");

    vz::Run run(app, view);
    EXPECT_EQ(run.go({1, 2, 3}), vz::Run::End::Done);

    std::vector<std::string> walk{"started",  "show 1", "served 1", "show 2",
                                  "served 2", "show 3", "served 3"};
    // Each retry round shows and serves Dijk once more, and only after the main pass over all
    // three.
    for (int round = 1; round <= app.settings.retryRounds; ++round)
      walk.insert(walk.end(), {"show 2", "served 2"});
    walk.push_back("ended");
    EXPECT_EQ(view.seen, walk);
    if (c.servedAtRound > 0) {
      EXPECT_TRUE(app.run.outcome.failed.empty());
      EXPECT_EQ(runExitStatus(app), kExitOk);
      EXPECT_EQ(app.run.tally(2).attempt, 2);
    } else {
      EXPECT_EQ(app.run.outcome.failed,
                (std::vector<std::string>{"Dijk: No response on receive time from Datalogger!"}));
      EXPECT_EQ(runExitStatus(app), kExitLocationsFailed);
    }
    EXPECT_EQ(host.errorLines, app.run.outcome.failed);
    // retryRound is back at 0 once the run has ended.
    EXPECT_EQ(app.run.retryRound, 0) << "a call after the run is no retry";
  }
}

TEST_F(RunObject, StopAndSignalEndTheWalkAndTheRestIsNotCalled) {
  struct Case {
    const char* what;
    bool signal;
    int exitStatus;
    std::vector<std::string> failed;
  };
  const Case cases[] = {
      {"Stop",
       false,
       kExitLocationsFailed,
       {"Brug: Stopt by hand!", "Dijk: not called: Stopt by hand!", "Sluis: not called: Stopt by hand!"}},
      {"SIGTERM",
       true,
       kExitSignal,
       {"Brug: Stopped by signal SIGTERM!", "Dijk: not called: Stopped by signal SIGTERM!",
        "Sluis: not called: Stopped by signal SIGTERM!"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    link.script.clear();
    link.calls.clear();
    host.errorLines.clear();
    app.run.outcome = {};
    // A Served tally with files left from an earlier run, so the test can see that the run starts
    // the tally of every listed location afresh.
    app.run.tally(2) = {.files = 4, .stored = 4, .mark = LocationMark::Served};  // an earlier run's
    goodSession("12");
    goodSession("13");
    bool sent = false;
    // Stops only once, while location 1 is being served, so Brug is interrupted and Dijk and Sluis
    // are never opened.
    host.onProcessEvents = [&] {
      if (sent || !app.run.busy || app.run.location != 1) return;
      sent = true;
      if (c.signal)
        StopBySignal(app, "SIGTERM");
      else
        StopRun(app, "Stopt by hand!");
    };
    vz::Run run(app, view);
    EXPECT_EQ(run.go({1, 2, 3}), vz::Run::End::Done);
    EXPECT_EQ(app.run.outcome.failed, c.failed);
    EXPECT_EQ(app.run.tally(2).files, 0) << "nothing of the earlier run stays";
    // A stop by hand counts as failed locations; a signal gives its own exit status.
    EXPECT_EQ(runExitStatus(app), c.exitStatus);
    EXPECT_EQ(link.count("openNetwork"), 1) << "only Brug was called";
    EXPECT_EQ(marks()[1], LocationMark::NotCalled);
    EXPECT_EQ(marks()[2], LocationMark::NotCalled);
    EXPECT_TRUE(runLockFree(dir.path()));
  }
}

TEST_F(RunObject, ARunLockHeldElsewhereRefusesTheRunBeforeAnythingHappens) {
  RunLock other;
  std::string holder;
  std::error_code ec;
  // The lock is taken in this same process, so the refusal message names this process's id.
  ASSERT_EQ(other.take(dir.path(), holder, ec), RunLock::Result::Taken) << ec.message();
  goodSession("12");

  vz::Run run(app, view);
  EXPECT_EQ(run.go({1, 2, 3}), vz::Run::End::Refused);

  // The refusal comes before runStarted, before any call on the link and before any session log is
  // made.
  EXPECT_TRUE(view.seen.empty());
  EXPECT_TRUE(link.calls.empty());
  EXPECT_EQ(runExitStatus(app), kExitRunBusy);
  ASSERT_EQ(host.errorLines.size(), 1u);
  EXPECT_NE(host.errorLines[0].find("Another run is busy in " + dir.path() + " (process " +
                                    std::to_string(::getpid()) + ")"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.file("data") + "/SesLog")) << "no session log for a refused run";
}

TEST_F(RunObject, ABoxRaisedDuringALocationsTurnNamesTheLocation) {
  app.autoMode = false;
  // Every open reports the port in use. Only Dijk is listed, so it is the only location that can
  // raise the box.
  link.openStatus = OpenStatus::InUse;  // Dijk cannot be reached
  vz::Run run(app, view);
  EXPECT_EQ(run.go({2}), vz::Run::End::Done);
  ASSERT_FALSE(host.boxes.empty()) << "the failed open raises a box";
  for (const FakeHost::Box& box : host.boxes) EXPECT_EQ(box.runLocation, "Dijk") << box.text;
  // Once the run is over the host reports no running location.
  EXPECT_EQ(host.runLocation(), "") << "boxes after the run wait as before";
}

TEST_F(RunObject, AnEmptyListCallsNothingAndSaysSo) {
  vz::Run run(app, view);
  // An empty list still starts and ends the run, and it is no failure: the exit status stays OK.
  EXPECT_EQ(run.go({}), vz::Run::End::Done);
  EXPECT_FALSE(run.anyCalled());
  EXPECT_EQ(view.seen, (std::vector<std::string>{"started", "ended, none called"}));
  EXPECT_EQ(runExitStatus(app), kExitOk);
  EXPECT_TRUE(link.calls.empty());
}

}  // namespace
}  // namespace vz::test
