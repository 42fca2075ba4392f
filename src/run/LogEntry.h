#pragma once

#include <string>

namespace vz {

// One line of the connection log: its time stamp and its text (both empty for a gap).
struct LogEntry {
  std::string stamp;
  std::string text;

  bool operator==(const LogEntry&) const = default;
};

}  // namespace vz
