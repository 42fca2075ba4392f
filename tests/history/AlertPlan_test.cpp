/*
 * Runs nextAlertAction over a table of cases and checks when an incident counts as finished. Two
 * helpers build an open incident, with or without its alert sent, and a closed one, with or
 * without its recovery sent. Each case gives the current incident, the last data day, the days
 * without data and the stale setting, and names the action expected.
 */
#include "history/AlertPlan.h"

#include <gtest/gtest.h>

namespace vz {
namespace {

// An open incident with a fixed id, code and opening time; alertSent only sets alertSentMs.
StaleIncident incident(std::optional<int64_t> lastDataDay, bool alertSent) {
  StaleIncident i;
  i.id = 1;
  i.code = "0042";
  i.lastDataDay = lastDataDay;
  i.openedMs = 1000;
  if (alertSent) i.alertSentMs = 1001;
  return i;
}

// A closed incident whose last data day was 100, optionally with its recovery sent.
StaleIncident closed(bool alertSent, bool recoverySent) {
  StaleIncident i = incident(100, alertSent);
  i.closedMs = 2000;
  if (recoverySent) i.recoverySentMs = 2001;
  return i;
}

TEST(AlertPlan, DecidesFromTheIncidentAndTheDaysWithoutData) {
  using A = AlertAction;
  struct Case {
    const char* what;
    std::optional<StaleIncident> current;
    std::optional<int64_t> lastDataDay;
    std::optional<int64_t> daysWithout;
    int staleDays;
    AlertAction expected;
  };
  // With a setting of 2, 2 days is not stale and 3 days opens, so an incident opens only past the
  // setting. A setting of 0 gives None even when an alert is owed. A newer last data day with 8
  // days still without data does not close, but day 108 with 0 days does. An owed recovery is sent
  // even once the location is stale again.
  const Case cases[] = {
      {"fresh data", std::nullopt, 100, 1, 2, A::None},
      {"exactly the setting: not yet stale", std::nullopt, 100, 2, 2, A::None},
      {"one day past the setting", std::nullopt, 100, 3, 2, A::OpenIncident},
      {"never any data: not judged", std::nullopt, std::nullopt, std::nullopt, 2, A::None},
      {"alerts off", std::nullopt, 100, 30, 0, A::None},
      {"alerts off with an alert owed", incident(100, false), 100, 30, 0, A::None},
      {"alert owed, still stale", incident(100, false), 100, 4, 2, A::SendAlert},
      {"alert sent, still stale", incident(100, true), 100, 9, 2, A::None},
      {"late old files, still stale", incident(100, true), 101, 8, 2, A::None},
      {"new data", incident(100, true), 108, 0, 2, A::Close},
      {"new data before the alert went out", incident(100, false), 108, 0, 2, A::Close},
      {"setting raised, no new data: the spell goes on", incident(100, true), 100, 5, 7, A::None},
      {"recovery owed", closed(true, false), 110, 0, 2, A::SendRecovery},
      {"recovery owed, stale again", closed(true, false), 110, 5, 2, A::SendRecovery},
      {"recovery sent", closed(true, true), 110, 0, 2, A::None},
      {"closed before any alert went out", closed(false, false), 110, 0, 2, A::None},
  };
  for (const Case& c : cases) {
    // SCOPED_TRACE names the case in any failure.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(nextAlertAction(c.current, c.lastDataDay, c.daysWithout, c.staleDays), c.expected);
  }
}

TEST(AlertPlan, FinishedIncidents) {
  // An open incident is never finished. A closed one is finished once no recovery mail is owed:
  // either it was sent or no alert went out.
  EXPECT_FALSE(incident(100, true).finished());
  EXPECT_FALSE(closed(true, false).finished()) << "its recovery mail is owed";
  EXPECT_TRUE(closed(true, true).finished());
  EXPECT_TRUE(closed(false, false).finished()) << "no alert went out, so no recovery is owed";
}

}  // namespace
}  // namespace vz
