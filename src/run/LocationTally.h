#pragma once

namespace vz {

// How a location's turn in the run ended so far.
enum class LocationMark { Open, Failed, Served };

// What the run has counted for one location: files listed, stored and failed, and the
// dial attempts.
struct LocationTally {
  int files = 0;
  int stored = 0;
  int failed = 0;
  int calls = 0;
  LocationMark mark = LocationMark::Open;
};

}  // namespace vz
