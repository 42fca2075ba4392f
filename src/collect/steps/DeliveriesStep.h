#pragma once

#include "collect/LocationStep.h"
#include "delivery/DeliveryOutcome.h"
#include "history/SessionRecording.h"

namespace vz {

// A report mail or an upload that failed marks the location's tally and its session in the
// history, and is told to a scheduler on standard error; the run's exit status then says so.
class DeliveriesStep : public LocationStep {
 public:
  void run(const LocationTurn& turn) override {
    noteDeliveries(turn.app, turn.nr, turn.delivered);
    RecordLocationDeliveries(turn.app, turn.nr);
  }
};

}  // namespace vz
