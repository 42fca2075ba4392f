/*
 * Sums each channel's counts over one data file, lists the channels whose mask bit is set yet
 * whose total is zero, and writes one session-log line with a result code and the inbound and
 * outbound totals. Counts arrive line by line through forEachCountInFile into a fixed array, so a
 * larger file needs no more memory. The result is also appended to app.run.facts.analyses, and
 * zero channels seen together with traffic set app.locationError.
 */
#include "data/AnalyseFile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "base/App.h"
#include "base/ErrorLog.h"
#include "base/ProgramFolder.h"
#include "data/CountFile.h"
#include "logs/ConnectionLog.h"
#include "logs/SessionLog.h"

namespace vz {

namespace {
constexpr int kMaxChannels = 64;
constexpr int64_t kMax32 = std::numeric_limits<int32_t>::max();
constexpr int64_t kMin32 = std::numeric_limits<int32_t>::min();

int64_t clamp32(int64_t v) {
  return std::clamp(v, kMin32, kMax32);
}
}  // namespace

void AnalyseFile(App& app, const std::string& folder, const std::string& fileName, int ts, int threshold,
                 int nr) {
  try {
    // A threshold of 0 means the default of 50.
    const int32_t limit = threshold == 0 ? 50 : threshold;
    // Totals are kept within 32 bits: an addition that would pass the limit stops at it.
    std::array<int64_t, kMaxChannels + 1> total{};
    // Two channels per sensor set, capped at 64; index 0 of total is never used. E.g. ts 3 reads
    // channels 1 to 6, while ts 40 stops at 64.
    const int channels = std::clamp(2 * static_cast<int>(ts), 0, kMaxChannels);

    // Every data line counts, however long the file: a longer file is simply more records.
    int64_t n = 0;
    const auto add = [&total](int j, int64_t value) {
      total[static_cast<size_t>(j)] = clamp32(total[static_cast<size_t>(j)] + value);
    };
    // False only when the file cannot be opened; a file without the trend header still returns
    // true, with every total left at zero.
    if (!forEachCountInFile(joinPath(folder, fileName), channels, n, add)) {
      addSessionLogEntry(app, "2  " + fileName + "    File not found on " + folder);
      return;
    }

    // Without a valid location number, every channel counts as watched.
    std::string mask = std::string(kMaxChannels + 1, '1');
    if (nr >= 1 && nr < static_cast<int>(app.locations.size())) mask = app.location(nr).channelMask;

    std::string zeroList;
    int64_t ci = 0;
    int64_t co = 0;
    for (int j = 1; j <= channels; ++j) {
      const int64_t t = total[static_cast<size_t>(j)];
      if (static_cast<size_t>(j) <= mask.size() && mask[static_cast<size_t>(j - 1)] == '1' && t == 0) {
        if (!zeroList.empty()) zeroList += '/';
        zeroList += std::to_string(j);
      }
      (j % 2 == 1 ? ci : co) += t;
    }
    ci = clamp32(ci);
    co = clamp32(co);
    // Zero channels count as an error only when the location saw traffic: with limit 50, ci 51 is
    // traffic, but ci 50 with co 0 is not.
    const bool traffic = ci > limit || co > limit;

    if (!zeroList.empty() && traffic) {
      addSessionLogEntry(app, "2  " + fileName + "    Channels with 0 Counts: " + zeroList);
      app.locationError = true;
    }
    // Non-blank lines less the four header lines; a file that holds only its header gives 0.
    const int64_t tr = n - 4;
    app.run.facts.analyses.push_back(
        FileAnalysis{fileName, zeroList, !zeroList.empty() && traffic, ci, co, tr});
    // Code 1 means no zero channel, 2 means zero channels with traffic, 3 means zero channels
    // without traffic.
    const char* code = zeroList.empty() ? "1  " : (traffic ? "2  " : "3  ");
    // Channels of sets beyond the location's setting were never looked at: that is said.
    const int held = sensorSetsHeldInFile(joinPath(folder, fileName));
    std::string unchecked;
    if (held > ts) {
      unchecked =
          fileName + " holds " + std::to_string(held) + " sensor sets, " + std::to_string(ts) + " checked";
      addConnectionLogRow(app, unchecked);
      // The session line drops the leading file name, so "A.DF holds 4 sensor sets, 2 checked"
      // becomes "  (holds 4 sensor sets, 2 checked)".
      unchecked = "  (" + unchecked.substr(fileName.size() + 1) + ")";
    }
    addSessionLogEntry(app, code + fileName + "    TS: " + std::to_string(ts) +
                                "  TR: " + std::to_string(tr) + "  CI: " + std::to_string(ci) +
                                "  CO: " + std::to_string(co) + unchecked);
  } catch (const std::exception& e) {
    WriteErrorLog(app, failureText(app, "MainLogger.AnalyseFile", e.what()));
  }
}

}  // namespace vz
