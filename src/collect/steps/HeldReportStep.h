#pragma once

#include <utility>

#include "base/App.h"
#include "collect/LocationStep.h"

namespace vz {

// A location whose failed call gets another attempt in a retry round keeps this attempt's
// report; the report mail after its last attempt carries every attempt's report.
class HeldReportStep : public LocationStep {
 public:
  void run(const LocationTurn& turn) override {
    App& app = turn.app;
    LocationTally& tally = app.run.tally(turn.nr);
    if (app.run.retryFollows(turn.nr)) {
      tally.heldReports += app.reportText;
      return;
    }
    if (!tally.heldReports.empty()) app.reportText = std::exchange(tally.heldReports, {}) + app.reportText;
  }
};

}  // namespace vz
