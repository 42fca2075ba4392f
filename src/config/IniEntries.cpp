/*
 * Turns configuration text into entries with their line numbers, splits key lines into key and
 * value, checks and reads number texts, and rewrites a configuration file. readIniEntries cuts the
 * raw text, splitKeyLine parses each entry, and parseNumber then roundToFileNumber turn a value
 * into a 16-bit whole number. When from_chars reports a number out of range, decimalMagnitude
 * tells overflow from underflow. rewriteConfigFile copies the present file to the backup name
 * before writing the new text.
 */
#include "config/IniEntries.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "base/ProgramFolder.h"
#include "base/TextFile.h"

namespace vz {

namespace {

// The power of ten of the leading digit of an already checked number text without sign.
long decimalMagnitude(const std::string& number) {
  // The mantissa ends at the first "e" or "E"; the exponent's digits are summed into `exponent`.
  // Example "12.5e3": mantissa "12.5", exponent 3, magnitude 2-0-1+3 = 4, since 12500 is 1.25e4.
  const size_t e = number.find_first_of("eE");
  const std::string mantissa = number.substr(0, e);
  long exponent = 0;
  if (e != std::string::npos) {
    const std::string exp = number.substr(e + 1);
    const bool minus = !exp.empty() && exp[0] == '-';
    for (char c : exp) {
      // Capping at a million keeps a long exponent text from overflowing `long`, and still lies
      // far beyond any double.
      if (c >= '0' && c <= '9') exponent = std::min(exponent * 10 + (c - '0'), 1000000L);
    }
    if (minus) exponent = -exponent;
  }
  const size_t dot = mantissa.find('.');
  const std::string whole = mantissa.substr(0, dot);
  const size_t firstWhole = whole.find_first_not_of('0');
  // With a nonzero whole part, the magnitude is its digit count less one, with leading zeros
  // skipped.
  if (firstWhole != std::string::npos) return static_cast<long>(whole.size() - firstWhole) - 1 + exponent;
  // A mantissa of zeros only counts as far too small, so the caller reads it as zero.
  if (dot == std::string::npos) return -1000000L;
  const size_t firstFraction = mantissa.find_first_not_of('0', dot + 1);
  if (firstFraction == std::string::npos) return -1000000L;
  // Example "0.004e1": the first nonzero digit is the third after the dot, giving -3+1 = -2, as
  // 0.04 is 4e-2.
  return -static_cast<long>(firstFraction - dot) + exponent;
}

}  // namespace

std::vector<IniEntry> readIniEntries(const std::string& text) {
  std::vector<IniEntry> entries;
  const size_t n = text.size();
  size_t i = 0;
  int line = 1;
  auto isLineEnd = [&](size_t k) { return text[k] == '\r' || text[k] == '\n'; };
  // Steps over one line end (CR LF, LF or CR) at k and counts the line.
  auto skipLineEnd = [&](size_t k) {
    ++line;
    // A CR directly followed by LF is one line end, so a CR LF file does not count each line
    // twice.
    return (text[k] == '\r' && k + 1 < n && text[k + 1] == '\n') ? k + 2 : k + 1;
  };
  while (i < n) {
    IniEntry entry;
    entry.line = line;
    size_t k = i;
    // In a quoted entry a comma is text, so "a,b" in quotes stays one entry.
    if (text[k] == '"') {
      ++k;
      const size_t start = k;
      while (k < n && text[k] != '"' && !isLineEnd(k)) ++k;
      entry.text = text.substr(start, k - start);
      // Only a closing quote is stepped over; an open quote has stopped at the line end.
      if (k < n && text[k] == '"') ++k;
      while (k < n && text[k] != ',' && !isLineEnd(k)) ++k;
    } else {
      const size_t start = k;
      while (k < n && text[k] != ',' && !isLineEnd(k)) ++k;
      entry.text = text.substr(start, k - start);
    }
    entries.push_back(std::move(entry));
    if (k >= n) break;
    if (text[k] == ',') {
      ++k;
      // A comma at the very end of a line leaves an empty entry before the line end.
      if (k >= n || isLineEnd(k)) entries.push_back({std::string(), line});
      if (k < n && isLineEnd(k)) k = skipLineEnd(k);
    } else {
      // Here k is on a line end, because the scan stopped neither at a comma nor at the text's
      // end.
      k = skipLineEnd(k);
    }
    i = k;
  }
  return entries;
}

bool splitKeyLine(const std::string& entry, std::string& key, std::string& value, std::string& failure) {
  const size_t eq = entry.find('=');
  if (eq == std::string::npos) {
    failure = "entry without \"=\"";
    return false;
  }
  const size_t brace = entry.find('{');
  // A "{" before the "=" would cut the value before it begins, so such a line is refused.
  if (brace != std::string::npos && brace < eq) {
    failure = "\"{\" before \"=\"";
    return false;
  }
  key = trimBlanks(entry.substr(0, eq));
  // Text from the first "{" on belongs to no value.
  const size_t end = brace == std::string::npos ? entry.size() : brace;
  value = trimBlanks(entry.substr(eq + 1, end - eq - 1));
  return true;
}

bool parseNumber(const std::string& text, double& number) {
  size_t i = 0;
  const size_t n = text.size();
  bool negative = false;
  // The sign is kept aside and `start` lies after it, so from_chars gets unsigned text.
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const size_t start = i;
  size_t digits = 0;
  while (i < n && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  }
  // At least one digit, before or after the dot, so "." and "-" alone fail.
  if (digits == 0) return false;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9') ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  // Any trailing character, such as a space or a unit, makes the whole text fail.
  if (i != n) return false;
  double value = 0;
  // from_chars does not depend on the locale the window library may have set.
  const auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + n, value);
  if (ptr != text.data() + n) return false;
  if (ec == std::errc::result_out_of_range) {
    // Too small underflows to zero; too large stays infinite and fails every range check.
    value = decimalMagnitude(text.substr(start)) > 0 ? HUGE_VAL : 0.0;
  } else if (ec != std::errc()) {
    return false;
  }
  number = negative ? -value : value;
  return true;
}

bool roundToFileNumber(double number, int& result) {
  if (!std::isfinite(number)) return false;
  double whole = std::floor(number);
  const double fraction = number - whole;
  // A half goes to the even neighbour: 2.5 stays 2 and 3.5 becomes 4; for -2.5, floor is -3, odd,
  // so it becomes -2.
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  // The range is -32768 to 32767; a value outside it is refused, never clipped.
  if (whole < INT16_MIN || whole > INT16_MAX) return false;
  result = static_cast<int>(whole);
  return true;
}

std::string singleLine(std::string value) {
  for (char& c : value)
    if (c == '\r' || c == '\n') c = ' ';
  return value;
}

std::string rewriteConfigFile(const std::string& folder, const std::string& iniName,
                              const std::string& bakName, const std::string& text) {
  const std::string ini = joinPath(folder, iniName);
  std::error_code ec;
  // The first write of a new file has nothing to keep a copy of.
  const bool exists = std::filesystem::exists(ini, ec);
  if (ec) return iniName + ": " + ec.message();
  // When the backup copy fails, nothing is written, so the old file stays as it was.
  if (exists && !copyFileAtomic(ini, joinPath(folder, bakName), ec, true))
    return bakName + ": " + ec.message();
  if (!writeTextFileAtomic(ini, text, ec, true)) return iniName + ": " + ec.message();
  return {};
}

}  // namespace vz
