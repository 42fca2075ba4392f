#pragma once

#include "collect/LocationStep.h"
#include "status/StatusOutputs.h"

namespace vz {

// The status site's pages of the location, once its session is in the history. Lives as
// long as the run, and so keeps the site's rows between its locations.
class StatusSiteStep : public LocationStep {
 public:
  void run(const LocationTurn& turn) override { m_site.write(turn.app, turn.nr); }

 private:
  StatusAfterLocations m_site;
};

}  // namespace vz
