#pragma once

#include <cstdint>
#include <string>

namespace vz {

struct App;

// Splits a comma-separated line into app.Regel (76 fields). Quotes are removed first and
// do not group. Returns the index of the last field (fields beyond 75 are counted but
// dropped), or -1 for no field. The text is consumed.
int16_t SplitRegel(App& app, std::string& text);

}  // namespace vz
