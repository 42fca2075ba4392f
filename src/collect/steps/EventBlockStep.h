#pragma once

#include "collect/LocationStep.h"
#include "logs/ConnectionLog.h"

namespace vz {

// The location's block in its event file, the last thing of its turn.
class EventBlockStep : public LocationStep {
 public:
  void run(const LocationTurn& turn) override { appendConnectionLogToEventFile(turn.app); }
};

}  // namespace vz
