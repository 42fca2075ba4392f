#include "data/CountFile.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <string_view>

#include "base/Ascii.h"
#include "base/SplitRegel.h"
#include "base/TextFile.h"
#include "data/WholeNumber.h"

namespace vz {

namespace {
constexpr int64_t kMax32 = std::numeric_limits<int32_t>::max();
constexpr int64_t kMin32 = std::numeric_limits<int32_t>::min();
constexpr size_t kHeaderLines = 4;

bool isTrendHeader(const std::string& line) {
  const LineFields header = SplitRegel(line);
  return header.last >= 1 && upperLocale(trimBlanks(header[1])) == "TREND" &&
         upperLocale(trimBlanks(header[2])) == "MONITOR";
}

std::optional<int64_t> countOf(std::string_view field) {
  if (field.empty()) return std::nullopt;
  const auto value = parseWholeNumber(field);
  // A field beyond 32 bits is no count of this logger.
  if (!value || *value > kMax32 || *value < kMin32) return std::nullopt;
  return value;
}

// Field 1..channels of a line as SplitRegel cuts it, without copying the fields; none for a
// line of one field.
template <typename Each>
void eachField(std::string_view line, int channels, Each each) {
  std::string unquoted;
  if (line.find_first_of("\"'") != std::string_view::npos) {
    unquoted.assign(line);
    std::erase(unquoted, '"');
    std::erase(unquoted, '\'');
    line = unquoted;
  }
  size_t comma = line.find(',');
  if (comma == std::string_view::npos) return;
  for (int j = 1; j <= channels; ++j) {
    std::string_view field;
    // SplitRegel keeps only its first fields; the rest read as empty.
    if (comma != std::string_view::npos && static_cast<size_t>(j) < LineFields::kKeptFields) {
      const size_t start = comma + 1;
      comma = line.find(',', start);
      field = line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    }
    each(j, field);
  }
}

}  // namespace

bool readNonBlankLines(const std::string& path, std::vector<std::string>& lines) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string bytes;
  appendStream(in, bytes);
  for (auto& line : splitLines(bytes))
    if (!trimBlanks(line).empty()) lines.push_back(std::move(line));
  return true;
}

CountFile parseCountLines(const std::vector<std::string>& lines, int channels) {
  CountFile file;
  file.lines = static_cast<int64_t>(lines.size());
  if (lines.empty() || !isTrendHeader(lines[0])) return file;
  file.trend = true;
  for (size_t k = kHeaderLines; k < lines.size(); ++k) {
    const LineFields line = SplitRegel(lines[k]);
    if (line.last < 1) continue;
    CountInterval interval;
    interval.time = trimBlanks(line[0]);
    interval.counts.reserve(static_cast<size_t>(channels));
    for (int j = 1; j <= channels; ++j) interval.counts.push_back(countOf(line[static_cast<size_t>(j)]));
    file.intervals.push_back(std::move(interval));
  }
  return file;
}

bool forEachCount(const std::vector<std::string>& lines, int channels,
                  const std::function<void(int channel, int64_t value)>& count) {
  if (lines.empty() || !isTrendHeader(lines[0])) return false;
  for (size_t k = kHeaderLines; k < lines.size(); ++k) {
    eachField(lines[k], channels, [&](int channel, std::string_view field) {
      if (const auto value = countOf(field)) count(channel, *value);
    });
  }
  return true;
}

}  // namespace vz
