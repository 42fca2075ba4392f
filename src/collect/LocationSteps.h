#pragma once

#include <memory>
#include <vector>

#include "collect/LocationStep.h"

namespace vz {

using LocationSteps = std::vector<std::unique_ptr<LocationStep>>;

class StatusAfterLocations;

// What follows every location's session, in the order the run walks it. `site`, when given,
// is where the status site's rows are kept, so that the end of the run can use them.
LocationSteps stepsAfterLocation(StatusAfterLocations* site = nullptr);

// The report mails of a location whose retry round a stop left out, with the reports of
// its attempts.
LocationSteps heldReportSteps();

}  // namespace vz
