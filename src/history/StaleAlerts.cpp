/*
 * Decides and mails the stale-data alerts for each location after a run. SendStaleAlerts takes the
 * run's time once and serves each target on its own, catching its exceptions. serve repeatedly
 * reads the location's unfinished incident from the IncidentStore, asks nextAlertAction what to
 * do, and carries that out. A mail that cannot be sent ends the loop before the store is marked,
 * so the same action is due again in the next run.
 */
#include "history/StaleAlerts.h"

#include <exception>

#include "base/App.h"
#include "base/ErrorLog.h"
#include "delivery/SendMail.h"
#include "history/AlertPlan.h"
#include "history/AlertTexts.h"
#include "platform/DateTime.h"
#include "platform/Host.h"

namespace vz {

namespace {

constexpr const char* kWhere = "StaleAlerts.SendStaleAlerts  ";

// True when the mail went out. Without a server, sender or recipient it stays owed
// without a word: an installation that mails nothing is not told so after every run.
bool send(App& app, const AlertTarget& target, const AlertMailText& text) {
  const SystemSettings& s = app.settings;
  // Returning false here without a log line leaves the incident unmarked, so the mail is tried
  // again in each later run.
  if (s.smtpServer.empty() || s.mailFrom.empty() || target.recipients.empty()) return false;
  const DeliveryResult r = SendMail(app, target.recipients, text.subject, text.body);
  if (r.ok) return true;
  const std::string who = target.health.code + " " + target.health.name + ": ";
  // A mail result code of 0 adds no number to the line; any other code appears as "E-mail: [code]
  // ".
  const std::string number = r.code != 0 ? "E-mail: [" + std::to_string(r.code) + "] " : "";
  WriteErrorLogOnly(app, kWhere + who + number + r.reason);
  return false;
}

// Today's day number stands in for a day the history does not have.
AlertMailText alertText(App& app, const LocationHealth& h, int64_t today) {
  return staleAlertText(app.settings.language, h.code, h.name, h.lastDataDay.value_or(today),
                        h.daysWithoutData.value_or(0), app.settings.staleDays);
}

AlertMailText recoveryTextFor(App& app, const LocationHealth& h, const StaleIncident& incident) {
  // The recovery dates the new data from the day the incident was closed, and that day also stands
  // in for an unknown newest data day.
  const int64_t since = DateTime::fromEpochMs(*incident.closedMs).dayNumber();
  const int64_t newest = h.lastDataDay.value_or(since);
  return recoveryText(app.settings.language, h.code, h.name, since, newest,
                      incident.lastDataDay.value_or(newest));
}

void serve(App& app, const AlertTarget& target, IncidentStore& store, const DateTime& now) {
  const LocationHealth& h = target.health;
  const int64_t nowMs = now.epochMs();
  // Each step changes the incident, so the steps run out; the bound is a guard only.
  for (int step = 0; step < 6; ++step) {
    // The incident is read again in each step, because the action of the step before has changed
    // it.
    const std::optional<StaleIncident> current = store.current(h.code);
    switch (nextAlertAction(current, h.lastDataDay, h.daysWithoutData, app.settings.staleDays)) {
      case AlertAction::None:
        return;
      case AlertAction::OpenIncident:
        store.open(h.code, h.lastDataDay, nowMs);
        break;
      case AlertAction::SendAlert:
        if (!send(app, target, alertText(app, h, now.dayNumber()))) return;
        store.markAlertSent(current->id, nowMs);
        break;
      case AlertAction::Close:
        store.close(current->id, nowMs);
        break;
      case AlertAction::SendRecovery:
        if (!send(app, target, recoveryTextFor(app, h, *current))) return;
        store.markRecoverySent(current->id, nowMs);
        break;
    }
  }
}

}  // namespace

std::string alertRecipients(const SystemSettings& settings, const LocationRecord& location) {
  if (!settings.alertAddress.empty()) return settings.alertAddress;
  std::string out = location.reportAddress1;
  if (!location.reportAddress2.empty() && location.reportAddress2 != location.reportAddress1)
    out += (out.empty() ? "" : "; ") + location.reportAddress2;
  return out;
}

void SendStaleAlerts(App& app, const std::vector<AlertTarget>& targets, IncidentStore& store) {
  if (app.settings.staleDays <= 0) return;
  const DateTime now = app.host.now();
  for (const AlertTarget& target : targets) {
    // A failure for one location is logged, and the remaining locations are still served.
    try {
      serve(app, target, store, now);
    } catch (const std::exception& e) {
      WriteErrorLogOnly(app, kWhere + target.health.code + " " + target.health.name + ": " + e.what());
    }
  }
}

}  // namespace vz
