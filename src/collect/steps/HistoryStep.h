#pragma once

#include "collect/LocationStep.h"
#include "history/SessionRecording.h"

namespace vz {

// The location's session in the collection history.
class HistoryStep : public LocationStep {
 public:
  void run(const LocationTurn& turn) override { RecordLocationSession(turn.app, turn.nr); }
};

}  // namespace vz
