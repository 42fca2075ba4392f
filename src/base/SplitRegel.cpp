#include "base/SplitRegel.h"

#include <algorithm>

#include "base/App.h"

namespace vz {

int16_t SplitRegel(App& app, std::string& text) {
  for (auto& field : app.Regel) field.clear();
  std::erase(text, '"');
  std::erase(text, '\'');
  int32_t j = 0;
  size_t start = 0;
  while (start < text.size()) {
    const size_t comma = text.find(',', start);
    const size_t end = comma == std::string::npos ? text.size() : comma;
    if (j <= 75) app.Regel[static_cast<size_t>(j)] = text.substr(start, end - start);
    ++j;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  text.clear();
  // A line of more than 32767 fields cannot be counted in 16 bits; it stays at the top.
  return static_cast<int16_t>(std::min<int32_t>(j - 1, INT16_MAX));
}

}  // namespace vz
