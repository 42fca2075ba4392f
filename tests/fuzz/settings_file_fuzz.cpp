// Feeds arbitrary bytes to the settings reader as "VERuzudive.ini".
#include <cstdlib>

#include "FuzzSupport.h"
#include "config/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vz;
  static fuzz::QuietHost host;
  static test::NullLink link;
  App app(host, link);
  app.programFolder = fuzz::fuzzFolder();
  app.autoMode = size % 2 == 0;
  fuzz::writeFile(app.programFolder + "/VERuzudive.ini", data, size);
  const bool ok = readSettings(app);
  const SystemSettings& s = app.settings;
  // A read that ran to its end leaves each folder empty (for the folder check to name) or
  // with its separator, and a volume.
  if (ok && app.lastError.empty()) {
    if (!s.dataFolder.empty() && s.dataFolder.back() != '/') std::abort();
    if (!s.backupDataFolder.empty() && s.backupDataFolder.back() != '/') std::abort();
    if (s.speakerVolume.empty()) std::abort();
  }
  return 0;
}
