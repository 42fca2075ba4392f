/*
 * Exercises SendStaleAlerts without a database: MemoryIncidents keeps incident rows in a map
 * between calls, and mail goes through CurlMailer to a local test MailServer. runEnds() plays the
 * end of one run, building an AlertTarget from the location's last data day and recipients and
 * handing it to SendStaleAlerts with the shared store, while nextDay() moves the fake clock; tests
 * then check the mails, the error log and the incident rows.
 */
#include "history/StaleAlerts.h"

#include <gtest/gtest.h>

#include <map>

#include "base/App.h"
#include "delivery/CurlMailer.h"
#include "support/AppFixture.h"
#include "support/FakeHost.h"
#include "support/MailServer.h"
#include "support/NullLink.h"
#include "support/TempDir.h"

namespace vz {
namespace {

// Incidents kept the way a store must keep them between runs.
class MemoryIncidents : public IncidentStore {
 public:
  // Scans from the highest id down, so it returns the newest incident of this code that is not
  // finished().
  std::optional<StaleIncident> current(const std::string& code) override {
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
      if (it->second.code == code && !it->second.finished()) return it->second;
    return std::nullopt;
  }
  // Ids run 1, 2, 3 in order of opening because rows are never erased, so the next id is the row
  // count plus one.
  void open(const std::string& code, std::optional<int64_t> lastDataDay, int64_t nowMs) override {
    StaleIncident i;
    i.id = static_cast<int64_t>(rows.size()) + 1;
    i.code = code;
    i.lastDataDay = lastDataDay;
    i.openedMs = nowMs;
    rows[i.id] = i;
  }
  // rows.at throws on an id this store never issued, failing the test.
  void markAlertSent(int64_t id, int64_t nowMs) override { rows.at(id).alertSentMs = nowMs; }
  void close(int64_t id, int64_t nowMs) override { rows.at(id).closedMs = nowMs; }
  void markRecoverySent(int64_t id, int64_t nowMs) override { rows.at(id).recoverySentMs = nowMs; }

  std::map<int64_t, StaleIncident> rows;
};

class StaleAlerts : public ::testing::Test {
 protected:
  StaleAlerts() {
    app.programFolder = dir.path();
    app.autoMode = true;
    app.mailer = &smtp;
    app.settings.language = "UK";
    app.settings.mailFrom = "vrq@example.nl";
    app.settings.mailSubject = "Counts";
    app.settings.staleDays = 2;
    location.name = "North Gate";
    location.locationCode = "0042";
    location.reportAddress1 = "north@example.nl";
    location.reportAddress2 = "field@example.nl";
  }

  int64_t today() { return host.clock.dayNumber(); }
  void nextDay() { host.clock = host.clock.addDays(1); }

  // The end of one run: the location's newest data day as the history now has it.
  void runEnds(std::optional<int64_t> lastDataDay) {
    AlertTarget t;
    t.health.code = location.locationCode;
    t.health.name = location.name;
    t.health.lastDataDay = lastDataDay;
    if (lastDataDay) t.health.daysWithoutData = today() - *lastDataDay;
    t.recipients = alertRecipients(app.settings, location);
    SendStaleAlerts(app, {t}, incidents);
  }

  test::TempDir dir;
  test::FakeHost host;
  test::NullLink link;
  App app{host, link};
  CurlMailer smtp;
  LocationRecord location;
  MemoryIncidents incidents;
};

// Under a limit of 2 days the first two runs (1 and 2 days) send nothing; the loop covers days 3
// to 6 with two runs each, yet only the day-3 alert goes out, to both report addresses under the
// report mail's login. After data returns one recovery follows, and three silent days after `back`
// open a new incident with its own alert.
TEST_F(StaleAlerts, OneAlertAndOneRecoveryAcrossManyRuns) {
  test::MailServer server({"vz", "pw"});
  ASSERT_TRUE(server.ok()) << server.error();
  app.settings.smtpServer = server.address();
  app.settings.smtpUser = "vz";
  app.settings.smtpPassword = "pw";
  const int64_t lastData = today() - 1;

  runEnds(lastData);  // one day without data
  nextDay();
  runEnds(lastData);  // two: not yet stale
  EXPECT_TRUE(server.mails().empty());
  for (int run = 0; run < 4; ++run) {  // three to six days, two runs a day
    nextDay();
    runEnds(lastData);
    runEnds(lastData);
  }
  auto mails = server.mails();
  ASSERT_EQ(mails.size(), 1u) << "one alert per incident, not one per run";
  EXPECT_EQ(mails[0].subject, "Alert: no new data from 0042 North Gate for 3 days (last data " +
                                  formatDdMmYyyy(DateTime::fromDayNumber(lastData)) + ")");
  EXPECT_EQ(mails[0].rcpt, (std::vector<std::string>{"north@example.nl", "field@example.nl"}));
  EXPECT_EQ(mails[0].login, "vz") << "the report mail's login";
  EXPECT_NE(mails[0].body.find("0042 North Gate"), std::string::npos);

  nextDay();
  const int64_t back = today();
  runEnds(back - 1);  // data came again
  runEnds(back - 1);
  nextDay();
  runEnds(back);
  mails = server.mails();
  ASSERT_EQ(mails.size(), 2u);
  EXPECT_EQ(mails[1].subject, "Recovered: 0042 North Gate delivers data again since " +
                                  formatDdMmYyyy(DateTime::fromDayNumber(back)));
  EXPECT_EQ(mails[1].rcpt, mails[0].rcpt);

  // A second spell is a new incident with its own alert.
  for (int day = 0; day < 2; ++day) nextDay();
  runEnds(back);
  runEnds(back);
  mails = server.mails();
  ASSERT_EQ(mails.size(), 3u);
  EXPECT_EQ(mails[2].subject.rfind("Alert: no new data from 0042 North Gate for 3 days", 0), 0u);
  EXPECT_TRUE(test::errorLogLines(dir).empty());
}

TEST_F(StaleAlerts, AMailThatFailedIsSentAfterTheNextRun) {
  test::MailServer server;
  ASSERT_TRUE(server.ok()) << server.error();
  app.settings.smtpServer = "127.0.0.1:1";  // nothing listens: refused
  const int64_t lastData = today() - 5;

  // The refused send leaves one error line and an open incident without an alert time, so the
  // alert is still owed.
  runEnds(lastData);
  auto log = test::errorLogLines(dir);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("StaleAlerts.SendStaleAlerts  0042 North Gate: E-mail: ["), std::string::npos)
      << log[0];
  ASSERT_EQ(incidents.rows.size(), 1u);
  EXPECT_FALSE(incidents.rows.at(1).alertSentMs);

  app.settings.smtpServer = server.address();
  nextDay();
  // A day later the gap is 6 days; the owed alert goes out once and states 6, not the 5 of the
  // failed try.
  runEnds(lastData);
  runEnds(lastData);
  ASSERT_EQ(server.mails().size(), 1u);
  EXPECT_NE(server.mails()[0].subject.find("for 6 days"), std::string::npos) << "told as it stands now";

  // The recovery waits the same way.
  app.settings.smtpServer = "127.0.0.1:1";
  nextDay();
  // Data for today ends the incident, but the refused recovery mail adds a second error line; it
  // is sent on the next working call, and the store still holds only the one incident.
  runEnds(today());
  EXPECT_EQ(test::errorLogLines(dir).size(), 2u);
  app.settings.smtpServer = server.address();
  runEnds(today());
  runEnds(today());
  const auto mails = server.mails();
  ASSERT_EQ(mails.size(), 2u);
  EXPECT_EQ(mails[1].subject.rfind("Recovered: 0042 North Gate", 0), 0u);
  EXPECT_EQ(incidents.rows.size(), 1u);
}

TEST_F(StaleAlerts, NoDaysSettingSendsNothing) {
  test::MailServer server;
  ASSERT_TRUE(server.ok()) << server.error();
  app.settings.smtpServer = server.address();
  // A staleDays of 0 turns judging off: ten runs with a 30-day gap open no incident.
  app.settings.staleDays = 0;
  for (int day = 0; day < 10; ++day) {
    nextDay();
    runEnds(today() - 30);
  }
  runEnds(today());
  EXPECT_TRUE(server.mails().empty());
  EXPECT_TRUE(incidents.rows.empty());
}

TEST_F(StaleAlerts, TheAlertAddressTakesThePlaceOfTheLocations) {
  // alertRecipients joins the two report addresses with "; " and drops an empty one; a set
  // alertAddress replaces them both.
  EXPECT_EQ(alertRecipients(app.settings, location), "north@example.nl; field@example.nl");
  location.reportAddress1.clear();
  EXPECT_EQ(alertRecipients(app.settings, location), "field@example.nl");
  location.reportAddress1 = "north@example.nl";

  test::MailServer server;
  ASSERT_TRUE(server.ok()) << server.error();
  app.settings.smtpServer = server.address();
  app.settings.alertAddress = "night@example.nl";
  runEnds(today() - 4);
  const auto mails = server.mails();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].rcpt, std::vector<std::string>{"night@example.nl"});
}

TEST_F(StaleAlerts, WithoutAnAddressTheAlertWaitsSilently) {
  test::MailServer server;
  ASSERT_TRUE(server.ok()) << server.error();
  app.settings.smtpServer = server.address();
  // Without any address the incident still opens, yet nothing is sent and nothing logged; the
  // alert goes out once an address appears.
  location.reportAddress1.clear();
  location.reportAddress2.clear();
  runEnds(today() - 4);
  EXPECT_TRUE(server.mails().empty());
  EXPECT_TRUE(test::errorLogLines(dir).empty());
  ASSERT_EQ(incidents.rows.size(), 1u) << "the incident is known all the same";

  app.settings.alertAddress = "night@example.nl";  // an address is set later
  runEnds(today() - 4);
  EXPECT_EQ(server.mails().size(), 1u);
}

}  // namespace
}  // namespace vz
