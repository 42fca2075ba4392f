#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "status/SitePages.h"

namespace vz {

// The chart and the recent calls of one location, by its code.
struct LocationCharts {
  std::vector<DayTotals> days;
  std::vector<CallMark> calls;
};
using ChartSource = std::function<LocationCharts(const std::string& code)>;

// Writes the status site into `folder` (made when missing): status.json (`json`), the
// pages of the locations (every one, or only the one `onlyCode` names) and index.html.
// Each file replaces its old self at once. False with the reason in `failure`.
bool writeStatusSite(const std::string& folder, const SiteInput& site, const std::string& json,
                     const ChartSource& charts, const std::optional<std::string>& onlyCode,
                     std::string& failure);

}  // namespace vz
