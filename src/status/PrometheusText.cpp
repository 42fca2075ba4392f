/*
 * Renders location and run figures in the Prometheus text format. A per-location family gets its
 * HELP and TYPE lines only when at least one location has a value, then one gauge line per
 * location labelled with its code and name. The three run families are always written. Local
 * millisecond times become Unix seconds through mktime in the machine's time zone.
 */
#include "status/PrometheusText.h"

#include <cstdio>
#include <ctime>

#include "platform/DateTime.h"

namespace vz {

namespace {

// Escapes backslash, double quote and newline, which must be escaped inside a quoted label value;
// all other characters pass through unchanged.
std::string labelValue(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '"')
      out += "\\\"";
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

std::string labels(const LocationHealth& h) {
  return "{code=\"" + labelValue(h.code) + "\",name=\"" + labelValue(h.name) + "\"}";
}

struct Metric {
  const char* name;
  const char* help;
};

// Writes the HELP and TYPE header lines; every family here is typed as a gauge.
void family(std::string& out, const Metric& m) {
  out += "# HELP ";
  out += m.name;
  out += ' ';
  out += m.help;
  out += "\n# TYPE ";
  out += m.name;
  out += " gauge\n";
}

// A nullopt from value leaves that location out. The header is written just before the first
// present value, so a family with no values writes nothing at all.
template <typename Value>
void perLocation(std::string& out, const std::vector<MetricsLocation>& locations, const Metric& m,
                 Value value) {
  bool any = false;
  for (const MetricsLocation& l : locations) {
    const std::optional<int64_t> v = value(l);
    if (!v) continue;
    if (!any) family(out, m);
    any = true;
    out += m.name + labels(l.health) + " " + std::to_string(*v) + "\n";
  }
}

// An absent time stays absent, so perLocation skips locations without it.
std::optional<int64_t> seconds(const std::optional<int64_t>& localMs) {
  return localMs ? std::optional<int64_t>(unixSecondsOf(*localMs)) : std::nullopt;
}

}  // namespace

int64_t unixSecondsOf(int64_t localMs) {
  const DateTime t = DateTime::fromEpochMs(localMs);
  std::tm tm{};
  tm.tm_year = t.year - 1900;
  tm.tm_mon = t.month - 1;
  tm.tm_mday = t.day;
  tm.tm_hour = t.hour;
  tm.tm_min = t.minute;
  tm.tm_sec = t.second;
  // A value of -1 lets mktime decide whether daylight saving applies at that local time. If mktime
  // cannot represent the time, its -1 result is returned unchanged.
  tm.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&tm));
}

std::string prometheusText(const std::vector<MetricsLocation>& locations, const MetricsRun& run) {
  std::string out;
  perLocation(out, locations,
              {"veruzudive_location_last_call_timestamp_seconds", "Start of the location's newest call."},
              [](const MetricsLocation& l) { return seconds(l.lastCallMs); });
  perLocation(out, locations,
              {"veruzudive_location_last_success_timestamp_seconds",
               "End of the location's newest call that served it."},
              [](const MetricsLocation& l) { return seconds(l.lastSuccessMs); });
  perLocation(out, locations,
              {"veruzudive_location_last_data_day_timestamp_seconds",
               "Start of the newest day a stored data file of the location covers."},
              [](const MetricsLocation& l) {
                const auto& d = l.health.lastDataDay;
                // The day number is turned into that day's local milliseconds and then into Unix
                // seconds.
                return d ? std::optional<int64_t>(unixSecondsOf(DateTime::fromDayNumber(*d).epochMs()))
                         : std::nullopt;
              });
  // This value is always present, so the family appears whenever there is at least one location.
  perLocation(out, locations,
              {"veruzudive_location_stale",
               "1 when the location had no new data for more days than allowed, else 0."},
              [](const MetricsLocation& l) { return std::optional<int64_t>(l.health.stale ? 1 : 0); });
  perLocation(
      out, locations,
      {"veruzudive_location_files_fetched", "Files fetched and stored by the location's newest call."},
      [](const MetricsLocation& l) { return std::optional<int64_t>(l.health.lastFiles); });
  perLocation(out, locations,
              {"veruzudive_location_files_failed", "Files that failed in the location's newest call."},
              [](const MetricsLocation& l) { return std::optional<int64_t>(l.filesFailed); });
  perLocation(out, locations,
              {"veruzudive_location_attempts", "Dial attempts for the location in the last run."},
              [](const MetricsLocation& l) { return std::optional<int64_t>(l.attempts); });

  family(out, {"veruzudive_run_start_timestamp_seconds", "Start of the last run."});
  out += "veruzudive_run_start_timestamp_seconds " + std::to_string(unixSecondsOf(run.startMs)) + "\n";
  family(out, {"veruzudive_run_duration_seconds", "Duration of the last run."});
  char duration[32];
  // Duration in seconds with three decimals: 1500 ms gives 1.500.
  std::snprintf(duration, sizeof duration, "%.3f", static_cast<double>(run.endMs - run.startMs) / 1000.0);
  out += std::string("veruzudive_run_duration_seconds ") + duration + "\n";
  family(out, {"veruzudive_run_locations", "Locations of the last run by how they ended."});
  // A single family with an outcome label for each way a location ended.
  out += "veruzudive_run_locations{outcome=\"served\"} " + std::to_string(run.served) + "\n";
  out += "veruzudive_run_locations{outcome=\"failed\"} " + std::to_string(run.failed) + "\n";
  out += "veruzudive_run_locations{outcome=\"not_called\"} " + std::to_string(run.notCalled) + "\n";
  return out;
}

}  // namespace vz
