#pragma once

#include <string>
#include <system_error>

namespace vz {

// Writes `bytes` to `path` under a temporary name in the same folder and renames it over
// `path`, so a reader sees the old file or the new one, never half of one. False with the
// system's reason in `ec`; the old file is then untouched.
bool writeFileAtomically(const std::string& path, const std::string& bytes, std::error_code& ec);

}  // namespace vz
