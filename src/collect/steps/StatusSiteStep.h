#pragma once

#include "collect/LocationStep.h"
#include "status/StatusOutputs.h"

namespace vz {

// The status site's pages of the location, once its session is in the history.
class StatusSiteStep : public LocationStep {
 public:
  void run(const LocationTurn& turn) override { WriteStatusAfterLocation(turn.app, turn.nr); }
};

}  // namespace vz
