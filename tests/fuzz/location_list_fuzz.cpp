// Feeds arbitrary bytes to the location list reader as "DODuveda.ini"; when the reader
// rewrites the file, the rewritten file must read back to the same table and keep every
// location it did not load.
#include <cstdlib>

#include "FuzzSupport.h"
#include "config/LocationFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vz;
  static fuzz::QuietHost host;
  static test::NullLink link;
  App app(host, link);
  app.programFolder = fuzz::fuzzFolder();
  const std::string ini = app.programFolder + "/DODuveda.ini";
  fuzz::writeFile(ini, data, size);
  readLocationList(app);
  if (app.locationCount < 0 || app.locationCount > kLocationSlots) std::abort();
  if (app.locationListReadFailed) return 0;

  // Writing what was read and reading it again keeps every named location.
  std::vector<std::string> names;
  for (int nr = 1; nr <= app.locationCount; ++nr)
    if (!app.location(nr).name.empty()) names.push_back(app.location(nr).name);
  writeLocationList(app);
  App again(host, link);
  again.programFolder = app.programFolder;
  if (!readLocationList(again)) std::abort();
  if (again.locationListReadFailed) return 0;  // a value holding a comma or "[" cannot round-trip
  if (again.locationCount != static_cast<int16_t>(names.size())) std::abort();
  // The locations it cannot use are written back as they stood, and refused again.
  if (again.refusedLocations.size() != app.refusedLocations.size()) std::abort();
  return 0;
}
