// Feeds arbitrary bytes to the line splitter and checks its result against the fields.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/SplitFields.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vz;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string unquoted = text;
  std::erase(unquoted, '"');
  std::erase(unquoted, '\'');
  const LineFields split = splitFields(text);
  const int16_t last = split.last;
  if (unquoted.empty() != (last == -1)) std::abort();
  if (split.fields.size() > LineFields::kKeptFields) std::abort();
  // Joining the kept fields gives back the start of the unquoted line.
  if (last >= 0 && last < static_cast<int16_t>(LineFields::kKeptFields)) {
    if (split.fields.size() != static_cast<size_t>(last) + 1) std::abort();
    std::string joined;
    for (int i = 0; i <= last; ++i) joined += (i ? "," : "") + split[static_cast<size_t>(i)];
    if (unquoted != joined && unquoted != joined + ",") std::abort();
  }
  return 0;
}
