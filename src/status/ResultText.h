#pragma once

#include <string>

#include "run/SessionResult.h"

namespace vz {

// How a location's session ended, in words of the given language.
std::string resultText(SessionResult result, const std::string& language);
// The same for a call made in a retry round: "Served at retry 1" (round 0: the main pass).
std::string resultText(SessionResult result, int retryRound, const std::string& language);

// ", upload failed", ", report mail not sent" (or both) for a location whose deliveries
// failed; empty when they all went.
std::string deliveryText(bool mailFailed, bool uploadFailed, const std::string& language);

// The one-sign mark of the General page: "V" served, "X" failed, "~" partly served,
// "!" stopped in the middle.
std::string resultMark(SessionResult result);

}  // namespace vz
