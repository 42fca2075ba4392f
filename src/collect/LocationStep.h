#pragma once

#include "delivery/DeliveryOutcome.h"

namespace vz {

struct App;

// A location's turn as the steps after its session see it.
struct LocationTurn {
  App& app;
  int nr;                      // the location
  DeliveryOutcome& delivered;  // what the report mails and the upload came to so far
};

// One thing the run does after a location's session, whatever the session's outcome.
// Each step decides for itself whether it applies (a failed session stores nothing).
class LocationStep {
 public:
  virtual ~LocationStep() = default;
  virtual void run(const LocationTurn& turn) = 0;
};

}  // namespace vz
