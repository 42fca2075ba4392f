#pragma once

#include <string>
#include <vector>

#include "run/RunModel.h"

namespace vz::test {

// The run model read by the column numbers of the window's lists, so a test can name a
// cell the way an operator sees it: file list columns 1..9, location columns 4..8.
std::string fileCell(const RunModel& run, int row, int column);
std::string tallyCell(const RunModel& run, int location, int column);
// The texts of the connection log entries, in order.
std::vector<std::string> logTexts(const RunModel& run);

}  // namespace vz::test
