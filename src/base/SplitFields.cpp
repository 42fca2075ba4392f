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
  int j = 0;
  size_t start = 0;
  while (start < line.size()) {
    const size_t comma = line.find(',', start);
    const size_t end = comma == std::string::npos ? line.size() : comma;
    if (out.fields.size() < LineFields::kKeptFields) out.fields.push_back(line.substr(start, end - start));
    ++j;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // The count is a 16-bit one, as the original kept it: a line of more than 32767 fields
  // stays at the top.
  out.last = std::min(j - 1, int{INT16_MAX});
  return out;
}

}  // namespace vz
