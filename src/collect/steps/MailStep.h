#pragma once

#include <cstdint>

#include "base/App.h"
#include "collect/LocationStep.h"
#include "delivery/MailResult.h"

namespace vz {

// The report mail to one of the location's two addresses, by that address's rule: always,
// or only when the location had an error (a call in a retry round had one before). A
// location that gets another attempt is mailed after its last.
class MailStep : public LocationStep {
 public:
  enum Address { First, Second };
  explicit MailStep(Address which) : m_which(which) {}

  void run(const LocationTurn& turn) override {
    App& app = turn.app;
    const int nr = turn.nr;
    const LocationRecord& loc = app.location(nr);
    const std::string& address = m_which == First ? loc.reportAddress1 : loc.reportAddress2;
    const Choice<MailWhen>& when = m_which == First ? loc.reportWhen1 : loc.reportWhen2;
    if (address.empty() || app.run.retryFollows(nr)) return;
    const bool hadError = app.locationError || app.run.tally(nr).attempt > 0;
    if (when == MailWhen::Always || (when == MailWhen::OnError && hadError))
      turn.delivered.mail(MailResult(app, nr, address));
  }

 private:
  Address m_which;
};

}  // namespace vz
