#pragma once

#include <string>
#include <vector>

namespace vz {

// How a run ended, for the exit status and the summary on standard error.
struct RunOutcome {
  bool refused = false;                       // another run held the program folder
  std::string stopSignal;                     // the signal that stopped the program; empty: none
  std::vector<std::string> failed;            // "name: reason" per location that failed, in list order
  std::vector<std::string> failedDeliveries;  // "name: upload failed: reason" and the like
};

}  // namespace vz
