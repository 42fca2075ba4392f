#pragma once

#include <cstdint>
#include <string>

namespace vz {

// The link's time texts: "hh:mm:ss:cc" (hours, minutes, seconds, hundredths).
// Negative values count as 0; hours go beyond 23 for long durations.
std::string msToTimeText(int32_t ms);

// Parses "hh:mm:ss:cc", "hh:mm:ss" or "hh:mm"; false when the text is not such a time.
bool timeTextToMs(const std::string& text, int32_t& ms);

}  // namespace vz
