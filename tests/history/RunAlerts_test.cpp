/*
 * Drives SendAlertsAfterRun against a real history file in a temporary program folder, with two
 * locations configured under a two-day stale limit and mail going through CurlMailer to a local
 * test MailServer. stored() writes a served session straight into that file and nextDay() moves
 * the fake clock, so each test lays down history, calls SendAlertsAfterRun one or more times, and
 * checks the mails received, the error log and the incidents table.
 */
#include "history/RunAlerts.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/App.h"
#include "delivery/CurlMailer.h"
#include "history/HistoryDb.h"
#include "support/AppFixture.h"
#include "support/FakeHost.h"
#include "support/MailServer.h"
#include "support/NullLink.h"
#include "support/TempDir.h"

namespace vz {
namespace {

// Runs that end with the alerts, the history between them in the program folder.
class RunAlerts : public ::testing::Test {
 protected:
  RunAlerts() {
    app.programFolder = dir.path();
    app.autoMode = true;
    app.mailer = &smtp;
    app.settings.language = "UK";
    app.settings.mailFrom = "vrq@example.nl";
    app.settings.staleDays = 2;
    app.locationCount = 2;
    LocationRecord& north = app.location(1);
    north.name = "North Gate";
    north.locationCode = "0042";
    north.reportAddress1 = "north@example.nl";
    LocationRecord& south = app.location(2);
    south.name = "South Gate";
    south.locationCode = "0043";
    south.reportAddress1 = "south@example.nl";
  }

  // Opens the history file anew on each call; the returned object lives only until the end of the
  // caller's statement.
  std::unique_ptr<HistoryDb> history() {
    std::string setAside;
    return HistoryDb::openForWriting(dir.file(HistoryDb::kFileName), "test", setAside);
  }

  // A session of location `nr` that stored a file covering `day`.
  void stored(int nr, int64_t day) {
    // The session starts at the fake clock's current time and stores one file covering `day`,
    // which need not be the session's own day.
    SessionRecord s;
    s.code = app.location(nr).locationCode;
    s.name = app.location(nr).name;
    s.startMs = host.clock.epochMs();
    s.endMs = s.startMs + 1000;
    s.linkKind = "tcp";
    s.result = SessionResult::Served;
    s.filesListed = s.filesStored = 1;
    StoredFileRecord f;
    f.storedName = "DF" + std::to_string(day);
    f.day = day;
    s.files.push_back(f);
    history()->record(s);
  }

  void nextDay() { host.clock = host.clock.addDays(1); }
  int64_t today() { return host.clock.dayNumber(); }

  test::TempDir dir;
  test::FakeHost host;
  test::NullLink link;
  App app{host, link};
  CurlMailer smtp;
};

// North's last data stays on the first day. Under a limit of 2 days the third silent day is the
// first past it, so exactly one alert says 3 days despite ten calls; South, storing daily, never
// alerts. Data for the previous day and then for today follow, after which one recovery mail has
// gone.
TEST_F(RunAlerts, TheHistoryKeepsEachIncidentAcrossRuns) {
  test::MailServer server;
  ASSERT_TRUE(server.ok()) << server.error();
  app.settings.smtpServer = server.address();
  const int64_t first = today();
  stored(1, first);
  stored(2, first);
  SendAlertsAfterRun(app);

  for (int day = 0; day < 5; ++day) {  // North stays silent; South delivers every day
    nextDay();
    stored(2, today());
    SendAlertsAfterRun(app);
    SendAlertsAfterRun(app);
  }
  auto mails = server.mails();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].rcpt, std::vector<std::string>{"north@example.nl"});
  EXPECT_NE(mails[0].subject.find("0042 North Gate for 3 days"), std::string::npos) << mails[0].subject;

  nextDay();
  stored(1, today() - 1);
  SendAlertsAfterRun(app);
  nextDay();
  stored(1, today());
  SendAlertsAfterRun(app);
  mails = server.mails();
  ASSERT_EQ(mails.size(), 2u);
  EXPECT_EQ(mails[1].subject.rfind("Recovered: 0042 North Gate delivers data again since", 0), 0u);
  EXPECT_TRUE(test::errorLogLines(dir).empty());
}

// Port 1 on localhost refuses, so the first alert fails with one error line; the next call with a
// working server sends it and the one after sends nothing more. The incidents table then holds a
// single row for 0042 with its alert time set and the data day it opened with.
TEST_F(RunAlerts, AnAlertThatFailedIsOwedInTheHistory) {
  test::MailServer server;
  ASSERT_TRUE(server.ok()) << server.error();
  stored(1, today() - 5);
  app.settings.smtpServer = "127.0.0.1:1";
  SendAlertsAfterRun(app);
  EXPECT_EQ(test::errorLogLines(dir).size(), 1u);

  app.settings.smtpServer = server.address();
  SendAlertsAfterRun(app);
  SendAlertsAfterRun(app);
  EXPECT_EQ(server.mails().size(), 1u);

  SqliteStatement q(
      history()->database(),
      "SELECT count(*), count(alert_sent_ms), min(last_data_day) FROM incidents WHERE code = '0042'");
  ASSERT_TRUE(q.step());
  EXPECT_EQ(q.integer(0), 1);
  EXPECT_EQ(q.integer(1), 1);
  EXPECT_EQ(q.integer(2), today() - 5);
}

TEST_F(RunAlerts, NoDaysSettingLeavesTheHistoryAlone) {
  test::MailServer server;
  ASSERT_TRUE(server.ok()) << server.error();
  app.settings.smtpServer = server.address();
  // With staleDays 0 even a thirty-day gap neither mails nor writes any incident row.
  app.settings.staleDays = 0;
  stored(1, today() - 30);
  SendAlertsAfterRun(app);
  EXPECT_TRUE(server.mails().empty());
  SqliteStatement q(history()->database(), "SELECT count(*) FROM incidents");
  ASSERT_TRUE(q.step());
  EXPECT_EQ(q.integer(0), 0);
}

TEST_F(RunAlerts, ASignalMeansNoJudgementUntilTheNextRun) {
  test::MailServer server;
  ASSERT_TRUE(server.ok()) << server.error();
  app.settings.smtpServer = server.address();
  stored(1, today() - 9);
  // A stop signal in the run's outcome suppresses judging for that call only; once cleared, the
  // next call sends the overdue alert.
  app.run.outcome.stopSignal = "SIGTERM";
  SendAlertsAfterRun(app);
  EXPECT_TRUE(server.mails().empty());
  app.run.outcome.stopSignal.clear();
  SendAlertsAfterRun(app);
  EXPECT_EQ(server.mails().size(), 1u) << "the next run judges again";
}

TEST_F(RunAlerts, AHistoryThatCannotBeOpenedCostsALogLineOnly) {
  // A directory where the history file belongs makes opening fail; the only trace must be one
  // error line tagged History.Open, with host.boxes left empty.
  std::filesystem::create_directory(dir.file(HistoryDb::kFileName));
  SendAlertsAfterRun(app);
  const auto log = test::errorLogLines(dir);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("History.Open  "), std::string::npos) << log[0];
  EXPECT_TRUE(host.boxes.empty());
}

}  // namespace
}  // namespace vz
