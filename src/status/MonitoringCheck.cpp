/*
 * Builds the one-line result of a monitoring check over the overview rows: a state word, a
 * summary, then performance data after a bar. The state is the worst level any row reaches. The
 * summary names the stalest late locations first. unknownCheck gives the UNKNOWN line when no
 * check can be made.
 */
#include "status/MonitoringCheck.h"

#include <algorithm>

namespace vz {

namespace {

// At most this many late locations are named; any others are only counted.
constexpr size_t kNamed = 5;

const char* stateWord(CheckState s) {
  switch (s) {
    case CheckState::Ok:
      return "OK";
    case CheckState::Warning:
      return "WARNING";
    case CheckState::Critical:
      return "CRITICAL";
    case CheckState::Unknown:
      break;
  }
  return "UNKNOWN";
}

// The test is true only when the threshold is on (above 0), the age is known and the age is
// strictly greater, so an age equal to the threshold is not beyond.
bool beyond(const LocationHealth& h, int days) {
  return days > 0 && h.daysWithoutData && *h.daysWithoutData > days;
}

// A "|" would start the performance data, a line end a second output line.
std::string plain(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (c == '|' || c == '\n' || c == '\r') c = ' ';
  return out;
}

std::string threshold(int days) {
  return days > 0 ? std::to_string(days) : "";
}

}  // namespace

CheckOutcome monitoringCheck(const std::vector<LocationHealth>& rows, const CheckThresholds& t) {
  // With no warning threshold the critical one also serves as the warning level: warning 0 and
  // critical 10 give a warning level of 10.
  const int warning = t.warningDays > 0 ? t.warningDays : t.criticalDays;
  std::vector<const LocationHealth*> late;
  CheckState state = CheckState::Ok;
  int failed = 0;
  int64_t oldest = 0;
  for (const LocationHealth& h : rows) {
    failed += h.lastResult == SessionResult::Failed ? 1 : 0;
    oldest = std::max(oldest, h.daysWithoutData.value_or(0));
    // Once a row is critical, the Ok test keeps a later warning-only row from lowering the state.
    if (beyond(h, t.criticalDays))
      state = CheckState::Critical;
    else if (beyond(h, warning) && state == CheckState::Ok)
      state = CheckState::Warning;
    if (beyond(h, warning) || beyond(h, t.criticalDays)) late.push_back(&h);
  }
  // The stable sort puts ages in descending order and keeps equal ages in input order: ages 3, 9,
  // 3 name 9, then the first 3.
  std::stable_sort(late.begin(), late.end(), [](const LocationHealth* a, const LocationHealth* b) {
    return a->daysWithoutData.value_or(0) > b->daysWithoutData.value_or(0);
  });

  std::string text;
  if (late.empty()) {
    text = std::to_string(rows.size()) + " locations, none without new data";
    if (warning > 0) text += " for more than " + std::to_string(warning) + " days";
  } else {
    text = std::to_string(late.size()) + " of " + std::to_string(rows.size()) +
           " locations without new data for more than " + std::to_string(warning) + " days: ";
    for (size_t k = 0; k < late.size() && k < kNamed; ++k)
      text += (k ? ", " : "") + plain(late[k]->name) + " (" +
              std::to_string(late[k]->daysWithoutData.value_or(0)) + " d)";
    if (late.size() > kNamed) text += " and " + std::to_string(late.size() - kNamed) + " more";
  }
  const std::string all = std::to_string(rows.size());
  // Each figure is written as value;warn;crit;min;max, with a threshold left blank when it is off.
  // oldest takes the largest age of any row, late or not.
  const std::string perf = "fresh=" + std::to_string(rows.size() - late.size()) + ";;;0;" + all +
                           " stale=" + std::to_string(late.size()) + ";;;0;" + all +
                           " failed=" + std::to_string(failed) + ";;;0;" + all +
                           " oldest_data_days=" + std::to_string(oldest) + ";" + threshold(warning) + ";" +
                           threshold(t.criticalDays) + ";0;";
  return {state, std::string("VERUZUDIVE ") + stateWord(state) + " - " + text + " | " + perf};
}

CheckOutcome unknownCheck(const std::string& why) {
  return {CheckState::Unknown, "VERUZUDIVE UNKNOWN - " + plain(why)};
}

}  // namespace vz
