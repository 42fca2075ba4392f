#pragma once

#include <string>
#include <vector>

#include "history/HistoryRecords.h"

namespace vz {

// A location's daily CI and CO totals as an SVG line chart: a day without a stored file is
// a gap in the lines, a red dot on the axis marks a day with a zero-count alarm.
std::string countChartSvg(const std::vector<DayTotals>& days, const std::string& title);

// A location's recent calls as an SVG strip, oldest on the left, one cell per call
// coloured by how it ended.
std::string callStripSvg(const std::vector<CallMark>& calls, const std::string& title);

}  // namespace vz
