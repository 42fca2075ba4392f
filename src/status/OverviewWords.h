#pragma once

#include <span>
#include <string>
#include <vector>

#include "base/Language.h"
#include "history/HistoryRecords.h"

namespace vz {

// How a location fares at a glance: the colour of its overview row and of a call.
enum class Health { Unknown, Good, Warn, Bad };

Health healthOf(const LocationHealth& h);
Health healthOf(SessionResult result);

// The overview's column titles, in column order (location, last contact, last data day,
// days without data, result, reason, files, bytes, success 30 d, alarms 7 d).
std::span<const Text5> overviewColumnTitles();

// The overview's cells of one location, in column order, in `language`.
std::vector<std::string> overviewCells(const LocationHealth& h, const std::string& language);

// The captions of the daily totals chart and of the strip of recent calls.
extern const Text5 kOverviewChartCaption;
extern const Text5 kOverviewStripCaption;

}  // namespace vz
