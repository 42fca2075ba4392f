/*
 * Converts between milliseconds and the link's colon-separated time text; formatting truncates to
 * hundredths and parsing fills missing trailing fields with zero.
 */
#include "base/TimeText.h"

#include <cstdio>
#include <vector>

namespace vz {

std::string msToTimeText(int32_t ms) {
  if (ms < 0) ms = 0;
  // Truncates, not rounds: 3725678 ms gives cs 67 and s 3725, shown as 01:02:05:67.
  const int32_t cs = (ms % 1000) / 10;
  const int32_t s = ms / 1000;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d:%02d", s / 3600, (s / 60) % 60, s % 60, cs);
  return buf;
}

bool timeTextToMs(const std::string& text, int32_t& ms) {
  std::vector<int32_t> parts;
  int32_t value = 0;
  int digits = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      if (++digits > 6) return false;
      value = value * 10 + (c - '0');
    } else if (c == ':' && digits > 0) {
      parts.push_back(value);
      value = 0;
      digits = 0;
    } else {
      return false;
    }
  }
  if (digits == 0) return false;
  parts.push_back(value);
  if (parts.size() < 2 || parts.size() > 4) return false;
  while (parts.size() < 4) parts.push_back(0);
  if (parts[1] > 59 || parts[2] > 59 || parts[3] > 99) return false;
  ms = ((parts[0] * 60 + parts[1]) * 60 + parts[2]) * 1000 + parts[3] * 10;
  return true;
}

}  // namespace vz
