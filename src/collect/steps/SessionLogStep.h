#pragma once

#include "base/App.h"
#include "collect/LocationStep.h"
#include "logs/SessionLog.h"

namespace vz {

// The location's block in the run's session log.
class SessionLogStep : public LocationStep {
 public:
  void run(const LocationTurn& turn) override {
    if (turn.app.settings.analyse == OnOff::On) appendSessionLogToReport(turn.app);
  }
};

}  // namespace vz
