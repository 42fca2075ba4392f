#pragma once

#include <string>
#include <string_view>

namespace vz {

struct App;

// Stores one received file. True when written, false on failure (logged). A file of that
// name that the new content neither equals nor extends is kept aside first; `kept` then
// receives the name it is kept under (empty otherwise). The content is written and compared
// in blocks: no copy of it is made, however large.
[[nodiscard]] bool SaveData(App& app, const std::string& fileName, std::string_view content,
                            const std::string& folder, std::string* kept = nullptr);

}  // namespace vz
