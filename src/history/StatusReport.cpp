/*
 * Renders the location health rows as a plain-text table or as a JSON document. Both walk the same
 * LocationHealth rows, count the stale locations and use the same date formats. statusText sizes
 * each column to its widest cell, then adds a line for each location with misdated files and a
 * summary line. statusJson writes each optional field as null when it has no value, and adds the
 * report time and the stale count.
 */
#include "history/StatusReport.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>

#include "history/HistoryDb.h"
#include "platform/DateTime.h"

namespace vz {

namespace {

std::string dayText(int64_t day) {
  const DateTime d = DateTime::fromDayNumber(day);
  char text[16];
  // The modulo keeps each field within its width, so the 10-character date always fits the buffer.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year % 10000, d.month % 100, d.day % 100);
  return text;
}

// The separator is a space for the table and "T" for JSON.
std::string timeText(int64_t ms, char separator) {
  const DateTime t = DateTime::fromEpochMs(ms);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d%c%02d:%02d:%02d", t.year % 10000, t.month % 100,
                t.day % 100, separator, t.hour % 100, t.minute % 100, t.second % 100);
  return text;
}

std::string percent(const std::optional<double>& rate) {
  if (!rate) return "-";
  // The rate is rounded half up to a whole percent: 0.875 gives 87.5 + 0.5, cut to 88, so "88%".
  return std::to_string(static_cast<int>(*rate * 100.0 + 0.5)) + "%";
}

std::string padded(std::string text, size_t width) {
  // Text longer than the width is kept whole; it is never cut.
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

template <typename T, typename F>
nlohmann::json orNull(const std::optional<T>& value, F convert) {
  return value ? nlohmann::json(convert(*value)) : nlohmann::json(nullptr);
}

// "N1: 2 files dated outside their collection, not taken as data days: DF991231.N1 (dated
// 2099-12-31, collected 2026-12-14), ..."; empty when there are none.
std::string misdatedLine(const LocationHealth& r) {
  // The location is named by its code, or by its name when it has no code.
  if (r.misdatedCount == 0) return {};
  std::string line = (r.code.empty() ? r.name : r.code) + ": " + std::to_string(r.misdatedCount) +
                     (r.misdatedCount == 1 ? " file" : " files") +
                     " dated outside their collection, not taken as data days:";
  for (size_t k = 0; k < r.misdated.size(); ++k) {
    const MisdatedFile& f = r.misdated[k];
    line += (k ? ", " : " ") + f.storedName + " (dated " + dayText(f.day) + ", collected " +
            dayText(DateTime::fromEpochMs(f.collectedMs).dayNumber()) + ")";
  }
  // Only the entries in misdated are listed; when misdatedCount is larger, ", ..." marks the rest.
  if (static_cast<int>(r.misdated.size()) < r.misdatedCount) line += ", ...";
  return line + "\n";
}

}  // namespace

std::string statusText(const std::vector<LocationHealth>& rows, int staleDays) {
  const std::vector<std::string> heading = {"Code",  "Name",  "Last contact", "Last data", "Days",  "Result",
                                            "Files", "Bytes", "30 days",      "Alarms",    "Reason"};
  std::vector<std::vector<std::string>> table = {heading};
  int stale = 0;
  for (const LocationHealth& r : rows) {
    stale += r.stale ? 1 : 0;
    std::string days = r.daysWithoutData ? std::to_string(*r.daysWithoutData) : "-";
    if (r.stale) days += " STALE";
    table.push_back({r.code, r.name, r.lastContactMs ? timeText(*r.lastContactMs, ' ') : "-",
                     r.lastDataDay ? dayText(*r.lastDataDay) : "-", days,
                     r.lastResult ? resultWord(*r.lastResult) : "-", std::to_string(r.lastFiles),
                     std::to_string(r.lastBytes), percent(r.successRate30), std::to_string(r.zeroAlarms7),
                     r.lastReason});
  }
  // The heading row is measured too, so a column is never narrower than its heading: the Code
  // column is at least 4 characters wide.
  std::vector<size_t> widths(heading.size(), 0);
  for (const auto& line : table)
    for (size_t c = 0; c < line.size(); ++c) widths[c] = std::max(widths[c], line[c].size());
  std::string text;
  for (const auto& line : table) {
    std::string out;
    for (size_t c = 0; c < line.size(); ++c)
      out += c + 1 < line.size() ? padded(line[c], widths[c] + 2) : line[c];
    while (!out.empty() && out.back() == ' ') out.pop_back();
    text += out + "\n";
  }
  // The misdated lines follow the table and come before the summary line.
  for (const LocationHealth& r : rows) text += misdatedLine(r);
  text += std::to_string(rows.size()) + " locations, " + std::to_string(stale) + " stale";
  // With staleDays at 0 or below, the summary says that stale alerts are off instead of giving the
  // limit.
  text += staleDays > 0 ? " (more than " + std::to_string(staleDays) + " days without new data)\n"
                        : " (stale alerts are off)\n";
  return text;
}

std::string statusJson(const std::vector<LocationHealth>& rows, int staleDays, int64_t nowMs) {
  nlohmann::json locations = nlohmann::json::array();
  int stale = 0;
  for (const LocationHealth& r : rows) {
    stale += r.stale ? 1 : 0;
    nlohmann::json misdated = nlohmann::json::array();
    for (const MisdatedFile& f : r.misdated)
      misdated.push_back(
          {{"file", f.storedName}, {"day", dayText(f.day)}, {"collected", timeText(f.collectedMs, 'T')}});
    locations.push_back({
        {"code", r.code},
        {"name", r.name},
        {"lastContact", orNull(r.lastContactMs, [](int64_t ms) { return timeText(ms, 'T'); })},
        {"lastDataDay", orNull(r.lastDataDay, dayText)},
        {"daysWithoutData", orNull(r.daysWithoutData, [](int64_t d) { return d; })},
        {"lastResult", orNull(r.lastResult, [](SessionResult s) { return std::string(resultWord(s)); })},
        {"lastReason", r.lastReason},
        {"lastMailFailed", r.lastMailFailed},
        {"lastUploadFailed", r.lastUploadFailed},
        {"lastFiles", r.lastFiles},
        {"lastBytes", r.lastBytes},
        {"successRate30", orNull(r.successRate30, [](double v) { return v; })},
        {"zeroAlarms7", r.zeroAlarms7},
        {"stale", r.stale},
        {"misdatedFiles", std::move(misdated)},
        {"misdatedCount", r.misdatedCount},
    });
  }
  const nlohmann::json doc = {{"time", timeText(nowMs, 'T')},
                              {"staleDays", staleDays},
                              {"stale", stale},
                              {"locations", std::move(locations)}};
  // The document is indented by two spaces and ends with a newline.
  return doc.dump(2) + "\n";
}

}  // namespace vz
