#pragma once

#include <string>

namespace vz {

struct App;

// Stores one received file. False when written, true on failure (logged).
bool SaveData(App& app, const std::string& fileName, const std::string& content, const std::string& folder);

}  // namespace vz
