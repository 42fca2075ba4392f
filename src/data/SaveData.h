#pragma once

#include <string>

namespace vz {

struct App;

// Stores one received file. True when written, false on failure (logged). A file of that
// name that the new content neither equals nor extends is kept aside first; `kept` then
// receives the name it is kept under (empty otherwise).
[[nodiscard]] bool SaveData(App& app, const std::string& fileName, const std::string& content,
                            const std::string& folder, std::string* kept = nullptr);

}  // namespace vz
