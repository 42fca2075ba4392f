#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vz {

// One interval of a count file: its time field and a value per channel (none where the
// field is empty, not a number, or beyond 32 bits).
struct CountInterval {
  std::string time;
  std::vector<std::optional<int64_t>> counts;
};

// The intervals of a count file. A file without the trend header has none.
struct CountFile {
  bool trend = false;  // line 0 is a TREND MONITOR header
  int64_t lines = 0;   // non-blank lines, header lines included
  std::vector<CountInterval> intervals;
};

// Appends a file's bytes to `bytes`. False when the file cannot be opened; a read failure
// half-way keeps what was read.
bool readFileText(const std::string& path, std::string& bytes);

// Reads a file's non-blank lines, cut as readFileText and splitLines would.
bool readNonBlankLines(const std::string& path, std::vector<std::string>& lines);

// The intervals of channels 1..channels from a count file's non-blank lines: four header
// lines, then one line per interval.
CountFile parseCountLines(const std::vector<std::string>& lines, int channels);

// The same reading of a count file's text without keeping it: `count` gets each
// interval's channel (1..channels) and value where parseCountLines has one, in file order,
// and `lines` the number of non-blank lines. False for a file without the trend header.
bool forEachCount(std::string_view text, int channels, int64_t& lines,
                  const std::function<void(int channel, int64_t value)>& count);

// The same for the file at `path`, read in blocks so that its size costs no memory. False
// when the file cannot be opened.
bool forEachCountInFile(const std::string& path, int channels, int64_t& lines,
                        const std::function<void(int channel, int64_t value)>& count);

// The sensor sets a count file says it holds (the number after "SETS" on its second line),
// from the file or from its non-blank lines; 0 when it names none.
int sensorSetsHeldInFile(const std::string& path);
int sensorSetsHeld(const std::vector<std::string>& lines);

}  // namespace vz
