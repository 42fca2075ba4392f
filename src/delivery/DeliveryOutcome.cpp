/*
 * Turns a location's first failed report mail and first failed upload into flags on its tally and
 * lines in the run's failure list. In auto mode each line is also written to the host's error
 * output.
 */
#include "delivery/DeliveryOutcome.h"

#include "base/App.h"
#include "platform/Host.h"

namespace vz {

namespace {

void tell(App& app, const std::string& name, const std::string& what, const DeliveryResult& r) {
  const std::string line = name + ": " + what + ": " + r.reason;
  app.run.outcome.failedDeliveries.push_back(line);
  if (app.autoMode) app.host.errorOutput(line);
}

}  // namespace

void noteDeliveries(App& app, int nr, const DeliveryOutcome& outcome) {
  LocationTally& tally = app.run.tally(nr);
  const std::string& name = app.location(nr).name;
  if (const auto& m = outcome.mailFailure()) {
    tally.mailFailed = true;
    tell(app, name, "report mail not sent", *m);
  }
  if (const auto& u = outcome.uploadFailure()) {
    tally.uploadFailed = true;
    tell(app, name, "upload failed", *u);
  }
}

}  // namespace vz
