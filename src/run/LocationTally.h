#pragma once

#include <optional>
#include <string>

#include "run/SessionResult.h"

namespace vz {

// How a location's turn in the run ended so far.
// NotCalled: a stop ended the run before the location's turn.
enum class LocationMark { Open, Failed, Served, NotCalled };

// What the run has counted for one location: files listed, stored and failed, the dial
// attempts, and once its turn is over how it ended and why (in the program's words).
struct LocationTally {
  int files = 0;
  int stored = 0;
  int failed = 0;
  int calls = 0;
  LocationMark mark = LocationMark::Open;
  std::optional<SessionResult> result;
  std::string reason;
  bool mailFailed = false;    // a report mail was not sent
  bool uploadFailed = false;  // a file to upload stayed behind
  int attempt = 0;            // the retry round of its latest call; 0: the main pass
  std::string heldReports;    // the reports of earlier attempts, mailed with the last one
};

}  // namespace vz
