#pragma once

#include <memory>
#include <vector>

#include "collect/LocationStep.h"

namespace vz {

using LocationSteps = std::vector<std::unique_ptr<LocationStep>>;

// What follows every location's session, in the order the run walks it.
LocationSteps stepsAfterLocation();

// The report mails of a location whose retry round a stop left out, with the reports of
// its attempts.
LocationSteps heldReportSteps();

}  // namespace vz
