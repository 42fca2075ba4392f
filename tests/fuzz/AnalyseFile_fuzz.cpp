// A received file as the zero-count analysis reads it: whatever it holds, the analysis
// ends with one result line, and a dead-channel line only with the location marked failed.
#include <cstdlib>

#include "FuzzSupport.h"
#include "data/AnalyseFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vz;
  if (size < 2) return 0;
  static fuzz::QuietHost host;
  static test::NullLink link;
  App app(host, link);
  app.programFolder = fuzz::fuzzFolder();
  app.settings.Analyse = OnOff::On;
  fuzz::writeFile(app.programFolder + "/DF.PTM", data + 2, size - 2);
  AnalyseFile(app, app.programFolder, "DF.PTM", static_cast<int16_t>(data[0] % 40),
              static_cast<int16_t>(data[1]), 0);
  const auto& lines = app.SessionLogEntries;
  if (lines.empty() || lines.size() > 2) std::abort();
  const std::string& result = lines.back();
  if (result.find("DF.PTM    TS: ") == std::string::npos) std::abort();
  const bool dead = lines.size() == 2;
  if (dead && (lines[0].find("Channels with 0 Counts: ") == std::string::npos || !app.LocationError))
    std::abort();
  return 0;
}
