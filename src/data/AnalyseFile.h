#pragma once

#include <cstdint>
#include <string>

namespace vz {

struct App;

// Zero-count analysis of one data file; results go to the session log.
void AnalyseFile(App& app, const std::string& folder, const std::string& fileName, int ts, int threshold,
                 int nr);

}  // namespace vz
