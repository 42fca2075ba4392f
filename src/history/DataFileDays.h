#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vz {

// The day a stored data file covers: from a "DFyymmdd.code" name, else from the date in
// the first line of a count file kept under its own name. Nothing for other files.
std::optional<int64_t> dataDayOfFile(const std::string& folder, const std::string& name);

// The day of a "DFyymmdd..." name alone.
std::optional<int64_t> dataDayOfName(const std::string& name);

// The newest day of the "DF" data files in a folder, no later than `latest` (a name dated
// later comes from a logger whose clock was wrong); nothing when it holds none.
std::optional<int64_t> newestDataDay(const std::string& folder, int64_t latest);

}  // namespace vz
