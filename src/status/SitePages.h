#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "history/HistoryRecords.h"

namespace vz {

// What the status pages show: the overview rows in list order, in `language`.
struct SiteInput {
  std::string language;
  int staleDays = 0;
  int64_t nowMs = 0;
  std::vector<LocationHealth> rows;
};

// The refresh of every page, in seconds.
inline constexpr int kSiteRefreshSeconds = 180;

// The page of one location, relative to the site's folder: "loc/" and the code with every
// character other than a letter, digit, "-" or "_" written as "~" and two hex digits.
std::string locationPagePath(const std::string& code);

// index.html: every location as the overview shows it, sortable by any column.
std::string indexHtml(const SiteInput& site);

// A location's page: its overview cells, its daily totals chart and its recent calls.
std::string locationHtml(const SiteInput& site, const LocationHealth& row, const std::vector<DayTotals>& days,
                         const std::vector<CallMark>& calls);

}  // namespace vz
