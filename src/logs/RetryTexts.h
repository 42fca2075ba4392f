#pragma once

#include <string>

namespace vz {

// "Retry 1 of 2": the connection log's first line of a call made in a retry round.
std::string retryRoundRow(const std::string& language, int round, int rounds);

// What the window shows while the run waits for a retry round.
std::string retryWaitText(const std::string& language, int round, int rounds);

}  // namespace vz
