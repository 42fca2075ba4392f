#include "base/SplitFields.h"

#include <algorithm>

namespace vz {

const std::string& LineFields::operator[](size_t index) const {
  static const std::string kNone;
  return index < fields.size() ? fields[index] : kNone;
}

LineFields splitFields(std::string_view text) {
  std::string line(text);
  std::erase(line, '"');
  std::erase(line, '\'');
  LineFields out;
  // One allocation for the fields instead of one per doubling: count files have many lines.
  out.fields.reserve(std::min<size_t>(static_cast<size_t>(std::count(line.begin(), line.end(), ',')) + 1,
                                      LineFields::kKeptFields));
  int32_t j = 0;
  size_t start = 0;
  while (start < line.size()) {
    const size_t comma = line.find(',', start);
    const size_t end = comma == std::string::npos ? line.size() : comma;
    if (out.fields.size() < LineFields::kKeptFields) out.fields.push_back(line.substr(start, end - start));
    ++j;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // A line of more than 32767 fields cannot be counted in 16 bits; it stays at the top.
  out.last = static_cast<int16_t>(std::min<int32_t>(j - 1, INT16_MAX));
  return out;
}

}  // namespace vz
