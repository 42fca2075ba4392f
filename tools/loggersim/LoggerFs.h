#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vz {

// The logger's file system on a local folder. Logger paths use backslashes and ignore
// case; a path that does not begin with "\" is taken from `base`. ".." never resolves,
// so no path leaves the root.
std::optional<std::filesystem::path> resolveLoggerPath(const std::filesystem::path& root,
                                                       const std::filesystem::path& base,
                                                       std::string_view loggerPath);

// Splits a directory mask into its folder part (up to and including the last "\") and
// its name pattern ("*.*" when the mask ends in "\").
void splitMask(std::string_view mask, std::string& folder, std::string& pattern);

// DOS-style name match without regard to case: "*" any run, "?" one character, and
// "*.*" also matches names without a dot.
bool maskMatch(std::string_view pattern, std::string_view name);

// Names of the regular files in `folder` that match `pattern`, sorted without regard to case.
std::vector<std::string> listFolder(const std::filesystem::path& folder, std::string_view pattern);

}  // namespace vz
