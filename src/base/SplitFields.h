#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vz {

// The fields of one comma-separated line. Only the first kKeptFields are kept; `last` still
// counts the rest.
struct LineFields {
  static constexpr size_t kKeptFields = 76;
  std::vector<std::string> fields;
  int last = -1;  // index of the last field, -1 for none

  // Field `index`, or "" past the kept fields.
  const std::string& operator[](size_t index) const;
};

// Splits a comma-separated line. Quotes are removed first and do not group.
LineFields splitFields(std::string_view text);

}  // namespace vz
