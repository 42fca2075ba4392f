#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vz {

// What the zero-count analysis found in one stored data file (its session log line).
struct FileAnalysis {
  std::string fileName;
  std::string zeroChannels;  // "1/3"; empty when every watched channel counted
  bool alarm = false;        // zero channels while the others saw traffic
  int64_t ci = 0;
  int64_t co = 0;
  int64_t tr = 0;
};

// What the collection history keeps of the current location's session beyond its file rows
// and tally.
struct SessionFacts {
  int64_t startMs = 0;  // DateTime::epochMs
  int64_t endMs = 0;
  bool failed = false;   // the session itself failed the location (not the later analysis)
  bool stopped = false;  // a stop came while it ran
  std::string reason;    // what the program said last when the session ended
  std::optional<int64_t> clockOffsetSeconds;  // logger clock minus PC clock, when it was read
  std::vector<FileAnalysis> analyses;
};

}  // namespace vz
