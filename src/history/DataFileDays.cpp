/*
 * Finds the data day of collected files, either from a name of the form "DFyymmdd…" or, failing
 * that, from the date in a TREND header line, and finds the newest such day among the names in a
 * folder. Two-digit years count from 2000, and the results are DateTime day numbers.
 */
#include "history/DataFileDays.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "base/Ascii.h"
#include "base/ProgramFolder.h"
#include "base/SplitFields.h"
#include "platform/DateTime.h"

namespace vz {

namespace {

// "yymmdd" at `at` (the separators of "yy-mm-dd" skipped when `step` is 3).
std::optional<int64_t> dayOfDigits(const std::string& text, size_t at, size_t step) {
  int parts[3];
  for (size_t k = 0; k < 3; ++k) {
    // With step 2, the digits are read in one run ("yymmdd"); with step 3, they are read at
    // offsets 0, 3 and 6, so any separator character is accepted. The size check keeps both digits
    // of a pair inside the text.
    const size_t i = at + k * step;
    if (i + 1 >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i])) ||
        !std::isdigit(static_cast<unsigned char>(text[i + 1])))
      return std::nullopt;
    parts[k] = (text[i] - '0') * 10 + (text[i + 1] - '0');
  }
  DateTime d;
  d.year = 2000 + parts[0];
  d.month = parts[1];
  d.day = parts[2];
  if (!d.valid()) return std::nullopt;
  return d.dayNumber();
}

std::string firstLine(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  if (in) std::getline(in, line);
  return line;
}

}  // namespace

std::optional<int64_t> dataDayOfName(const std::string& name) {
  // Needs "DF" followed by six digits, so at least 8 characters: "DF240315.txt" gives 15 March
  // 2024.
  if (name.size() < 8 || name.compare(0, 2, "DF") != 0) return std::nullopt;
  return dayOfDigits(name, 2, 2);
}

std::optional<int64_t> dataDayOfFile(const std::string& folder, const std::string& name) {
  if (auto day = dataDayOfName(name)) return day;
  const LineFields header = splitFields(firstLine(joinPath(folder, name)));
  // The header's field 1 must read TREND, regardless of blanks or case, and a field 4 must exist
  // to hold the "yy-mm-dd" date.
  if (header.last < 4 || upperLocale(trimBlanks(header[1])) != "TREND") return std::nullopt;
  return dayOfDigits(trimBlanks(header[4]), 0, 3);
}

std::optional<int64_t> newestDataDay(const std::string& folder, int64_t latest) {
  std::optional<int64_t> newest;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const auto day = dataDayOfName(it->path().filename().string());
    // Only names are looked at, not headers. Days after `latest` are skipped, and an error while
    // listing the folder ends the scan with what was found so far.
    if (day && *day <= latest && (!newest || *day > *newest)) newest = day;
  }
  return newest;
}

}  // namespace vz
