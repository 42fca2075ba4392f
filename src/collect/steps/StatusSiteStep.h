#pragma once

#include "collect/LocationStep.h"
#include "status/StatusOutputs.h"

namespace vz {

// The status site's pages of the location, once its session is in the history. Keeps the
// site's rows between the run's locations: in `site` when given (the run writes the whole
// site from them at its end), else in its own for as long as the walk.
class StatusSiteStep : public LocationStep {
 public:
  explicit StatusSiteStep(StatusAfterLocations* site = nullptr) : m_site(site ? site : &m_own) {}
  StatusSiteStep(const StatusSiteStep&) = delete;
  StatusSiteStep& operator=(const StatusSiteStep&) = delete;
  void run(const LocationTurn& turn) override { m_site->write(turn.app, turn.nr); }

 private:
  StatusAfterLocations m_own;
  StatusAfterLocations* m_site;
};

}  // namespace vz
