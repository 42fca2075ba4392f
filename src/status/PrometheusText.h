#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "history/HistoryRecords.h"

namespace vz {

// A location's figures for the metrics file. Times are the program's local milliseconds.
struct MetricsLocation {
  LocationHealth health;
  std::optional<int64_t> lastCallMs;     // start of the newest call
  std::optional<int64_t> lastSuccessMs;  // end of the newest call that served the location
  int filesFailed = 0;                   // files that failed in the newest call
  int attempts = 0;                      // dial attempts in this run; 0 when not called
};

// The run the metrics file is written after.
struct MetricsRun {
  int64_t startMs = 0;
  int64_t endMs = 0;
  int served = 0;  // served in full or in part
  int failed = 0;  // failed or stopped
  int notCalled = 0;
};

// Unix seconds of a local time in milliseconds, by the machine's time zone.
int64_t unixSecondsOf(int64_t localMs);

// veruzudive.prom in the text format of Prometheus's textfile collector.
std::string prometheusText(const std::vector<MetricsLocation>& locations, const MetricsRun& run);

}  // namespace vz
