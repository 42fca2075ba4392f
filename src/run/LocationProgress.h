#pragma once

#include <vector>

#include "run/FileRow.h"
#include "run/LogEntry.h"

namespace vz {

// The files and connection log of one location's session.
struct LocationProgress {
  std::vector<FileRow> files;
  std::vector<LogEntry> log;
};

}  // namespace vz
