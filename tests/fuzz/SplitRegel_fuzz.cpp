// Feeds arbitrary bytes to the line splitter and checks its result against the fields.
#include <cstdlib>

#include "FuzzSupport.h"
#include "base/SplitRegel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vz;
  static fuzz::QuietHost host;
  static test::NullLink link;
  static App app(host, link);
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string unquoted = text;
  std::erase(unquoted, '"');
  std::erase(unquoted, '\'');
  const int16_t last = SplitRegel(app, text);
  if (!text.empty()) std::abort();
  if (unquoted.empty() != (last == -1)) std::abort();
  // Joining the kept fields gives back the start of the unquoted line.
  if (last >= 0 && last <= 75) {
    std::string joined;
    for (int i = 0; i <= last; ++i) joined += (i ? "," : "") + app.Regel[static_cast<size_t>(i)];
    if (unquoted != joined && unquoted != joined + ",") std::abort();
    for (size_t i = static_cast<size_t>(last) + 1; i < app.Regel.size(); ++i)
      if (!app.Regel[i].empty()) std::abort();
  }
  return 0;
}
