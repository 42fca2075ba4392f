#pragma once

#include <string>
#include <system_error>

#include "platform/DateTime.h"

namespace vz {

// Whether replacing the file at `oldPath` by the one at `newPath` loses data. It does not
// when the old content, without the CR LF that closes every stored file, is the start of
// the new one: the same file again, or a day's file fetched again once the day is complete.
// Both are read in blocks, however large; false with `ec` set when either cannot be read.
bool losesData(const std::string& oldPath, const std::string& newPath, bool& loses, std::error_code& ec);

// Before `name` in `folder` is replaced by the file at `newPath`: when that would lose data,
// the file there is renamed to the first free "kept-<name>-yyyymmdd-hhmmss[-n]" (time
// `now`), and `kept` receives that name; otherwise `kept` is empty. False, with the
// system's reason in `ec`, when a file could not be read or renamed (then it must not be
// replaced).
bool keepEarlierFile(const std::string& folder, const std::string& name, const std::string& newPath,
                     const DateTime& now, std::string& kept, std::error_code& ec);

}  // namespace vz
