// A received file as the zero-count analysis reads it: whatever it holds, the analysis
// ends with one result line, and a dead-channel line only with the location marked failed.
// Read from the file in blocks, it counts exactly what the whole text holds, whatever its
// line ends (lone CR, LF, CR LF, none at the end).
#include <cstdlib>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "data/AnalyseFile.h"
#include "data/CountFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vz;
  if (size < 2) return 0;
  static fuzz::QuietHost host;
  static test::NullLink link;
  App app(host, link);
  app.programFolder = fuzz::fuzzFolder();
  app.settings.analyse = OnOff::On;
  fuzz::writeFile(app.programFolder + "/DF.PTM", data + 2, size - 2);
  AnalyseFile(app, app.programFolder, "DF.PTM", static_cast<int16_t>(data[0] % 40),
              static_cast<int16_t>(data[1]), 0);
  const auto& lines = app.sessionLogEntries;
  if (lines.empty() || lines.size() > 2) std::abort();
  const std::string& result = lines.back();
  if (result.find("DF.PTM    TS: ") == std::string::npos) std::abort();
  const bool dead = lines.size() == 2;
  if (dead && (lines[0].find("Channels with 0 Counts: ") == std::string::npos || !app.locationError))
    std::abort();

  using Seen = std::vector<std::pair<int, int64_t>>;
  const int channels = 2 * (data[0] % 40);
  Seen fromText;
  Seen fromFile;
  int64_t textLines = 0;
  int64_t fileLines = 0;
  const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  forEachCount(text, channels, textLines, [&](int c, int64_t v) { fromText.emplace_back(c, v); });
  if (!forEachCountInFile(app.programFolder + "/DF.PTM", channels, fileLines,
                          [&](int c, int64_t v) { fromFile.emplace_back(c, v); }))
    std::abort();
  if (fromText != fromFile || textLines != fileLines) std::abort();
  return 0;
}
