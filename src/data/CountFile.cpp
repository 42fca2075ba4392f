#include "data/CountFile.h"

#include <filesystem>
#include <fstream>
#include <limits>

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

std::optional<int64_t> countOf(const std::string& field) {
  if (field.empty()) return std::nullopt;
  const auto value = parseWholeNumber(field);
  // A field beyond 32 bits is no count of this logger.
  if (!value || *value > kMax32 || *value < kMin32) return std::nullopt;
  return value;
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

}  // namespace vz
