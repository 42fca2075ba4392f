#pragma once

#include <string>
#include <system_error>

#include "platform/DateTime.h"

namespace vz {

// Whether writing `newBytes` over a file that holds `oldBytes` loses data. It does not
// when the old content, without the CR LF that closes every stored file, is the start of
// the new one: the same file again, or a day's file fetched again once the day is complete.
bool losesData(const std::string& oldBytes, const std::string& newBytes);

// Before `name` in `folder` is replaced by `newBytes`: when that would lose data, the file
// there is renamed to the first free "kept-<name>-yyyymmdd-hhmmss[-n]" (time `now`), and
// `kept` receives that name; otherwise `kept` is empty. False, with the system's reason
// in `ec`, when the file could not be read or renamed (then it must not be replaced).
bool keepEarlierFile(const std::string& folder, const std::string& name, const std::string& newBytes,
                     const DateTime& now, std::string& kept, std::error_code& ec);

}  // namespace vz
