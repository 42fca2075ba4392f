#include "data/CountFile.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string_view>

#include "base/Ascii.h"
#include "base/SplitFields.h"
#include "base/TextFile.h"
#include "data/WholeNumber.h"

namespace vz {

namespace {
constexpr int64_t kMax32 = std::numeric_limits<int32_t>::max();
constexpr int64_t kMin32 = std::numeric_limits<int32_t>::min();
constexpr size_t kHeaderLines = 4;

bool isTrendHeader(const std::string& line) {
  const LineFields header = splitFields(line);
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

// Field 1..channels of a line as splitFields cuts it, without copying the fields; none for a
// line of one field.
template <typename Each>
void eachField(std::string_view line, int channels, Each each) {
  std::string unquoted;
  if (line.find('"') != std::string_view::npos || line.find('\'') != std::string_view::npos) {
    unquoted.assign(line);
    std::erase(unquoted, '"');
    std::erase(unquoted, '\'');
    line = unquoted;
  }
  size_t comma = line.find(',');
  if (comma == std::string_view::npos) return;
  for (int j = 1; j <= channels; ++j) {
    std::string_view field;
    // splitFields keeps only its first fields; the rest read as empty.
    if (comma != std::string_view::npos && static_cast<size_t>(j) < LineFields::kKeptFields) {
      const size_t start = comma + 1;
      comma = line.find(',', start);
      field = line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    }
    each(j, field);
  }
}

// Each line of `text` that holds more than blanks, cut at CR, LF or CR LF as splitLines cuts.
template <typename Each>
void eachNonBlankLine(std::string_view text, Each each) {
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = lineEnd(text, start);
    const std::string_view line = text.substr(start, end - start);
    if (line.find_first_not_of(' ') != std::string_view::npos) each(line);
    if (end == text.size()) break;
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
}

// The same cut of a file's lines, read in blocks: only an unfinished line is held from one
// block to the next. A CR LF cut between two blocks adds a blank line, which is passed over
// like any other.
template <typename Each>
bool eachNonBlankLineInFile(const std::string& path, Each each) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string pending;
  std::array<char, 65536> block{};
  while (in.read(block.data(), block.size()) || in.gcount() > 0) {
    const size_t from = pending.size();
    pending.append(block.data(), static_cast<size_t>(in.gcount()));
    size_t cut = pending.size();
    while (cut > from && pending[cut - 1] != '\n' && pending[cut - 1] != '\r') --cut;
    if (cut == from) continue;  // no line ended in this block
    eachNonBlankLine(std::string_view(pending).substr(0, cut), each);
    pending.erase(0, cut);
  }
  eachNonBlankLine(pending, each);
  return true;
}

// The header line "STATION", <station>, "SETS", <count>: the count, 0 when the line names none.
int setsNamedBy(const std::string& line) {
  const LineFields fields = splitFields(line);
  if (fields.last < 3 || upperLocale(trimBlanks(fields[2])) != "SETS") return 0;
  const auto sets = parseWholeNumber(trimBlanks(fields[3]));
  return sets && *sets > 0 && *sets <= 1000 ? static_cast<int>(*sets) : 0;
}

}  // namespace

int sensorSetsHeldInFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  int nonBlank = 0;
  // Only the head of the file is read: the data below it is not walked twice.
  while (nonBlank < 2 && std::getline(in, line)) {
    while (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(' ') == std::string::npos) continue;
    if (nonBlank++ == 1) return setsNamedBy(line);
  }
  return 0;
}

int sensorSetsHeld(const std::vector<std::string>& lines) {
  return lines.size() >= 2 ? setsNamedBy(lines[1]) : 0;
}

bool readFileText(const std::string& path, std::string& bytes) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  appendStream(in, bytes);
  return true;
}

bool readNonBlankLines(const std::string& path, std::vector<std::string>& lines) {
  std::string bytes;
  if (!readFileText(path, bytes)) return false;
  eachNonBlankLine(bytes, [&lines](std::string_view line) { lines.emplace_back(line); });
  return true;
}

CountFile parseCountLines(const std::vector<std::string>& lines, int channels) {
  CountFile file;
  file.lines = static_cast<int64_t>(lines.size());
  if (lines.empty() || !isTrendHeader(lines[0])) return file;
  file.trend = true;
  for (size_t k = kHeaderLines; k < lines.size(); ++k) {
    const LineFields line = splitFields(lines[k]);
    if (line.last < 1) continue;
    CountInterval interval;
    interval.time = trimBlanks(line[0]);
    interval.counts.reserve(static_cast<size_t>(channels));
    for (int j = 1; j <= channels; ++j) interval.counts.push_back(countOf(line[static_cast<size_t>(j)]));
    file.intervals.push_back(std::move(interval));
  }
  return file;
}

namespace {
// What forEachCount does with each non-blank line.
class CountReader {
 public:
  CountReader(int channels, int64_t& lines, const std::function<void(int, int64_t)>& count)
      : m_channels(channels), m_lines(lines), m_count(count) {
    m_lines = 0;
  }
  void operator()(std::string_view line) {
    const int64_t k = m_lines++;
    if (k == 0) m_trend = isTrendHeader(std::string(line));
    if (!m_trend || k < static_cast<int64_t>(kHeaderLines)) return;
    eachField(line, m_channels, [this](int channel, std::string_view field) {
      if (const auto value = countOf(field)) m_count(channel, *value);
    });
  }
  bool trend() const { return m_trend; }

 private:
  int m_channels;
  int64_t& m_lines;
  const std::function<void(int, int64_t)>& m_count;
  bool m_trend = false;
};
}  // namespace

bool forEachCount(std::string_view text, int channels, int64_t& lines,
                  const std::function<void(int channel, int64_t value)>& count) {
  CountReader reader(channels, lines, count);
  eachNonBlankLine(text, [&reader](std::string_view line) { reader(line); });
  return reader.trend();
}

bool forEachCountInFile(const std::string& path, int channels, int64_t& lines,
                        const std::function<void(int channel, int64_t value)>& count) {
  CountReader reader(channels, lines, count);
  return eachNonBlankLineInFile(path, [&reader](std::string_view line) { reader(line); });
}

}  // namespace vz
