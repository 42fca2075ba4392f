#include "support/AppFixture.h"

#include <filesystem>

namespace vz::test {

void prepareApp(App& app, const TempDir& dir, const AppSetup& setup) {
  app.programFolder = dir.path();
  app.settings.language = "UK";
  app.settings.analyse = OnOff::On;
  // With the default "data/" the data folder ends in a slash, which the location folder below
  // relies on when it appends the subfolder.
  app.settings.dataFolder = dir.path() + "/" + setup.dataFolder;
  if (!setup.backupFolder.empty()) app.settings.backupDataFolder = dir.path() + "/" + setup.backupFolder;
  if (setup.createDataFolder) std::filesystem::create_directories(app.settings.dataFolder);
  if (setup.repeats != 0) app.settings.fetchPasses = setup.repeats;
  app.autoMode = setup.unattended;
  // Without a name no location is touched, and run.location and locationFolder keep their earlier
  // values.
  if (setup.name.empty()) return;
  LocationRecord& loc = app.location(1);
  loc.name = setup.name;
  loc.locationCode = setup.code;
  loc.subfolder = setup.subfolder;
  app.run.location = 1;
  // For example, temporary folder /tmp/x and subfolder "North" give /tmp/x/data/North/.
  app.locationFolder = app.settings.dataFolder + setup.subfolder + "/";
}

LocationRecord& prepareLanLocation(App& app, int index, const LanLocation& spec) {
  LocationRecord& loc = app.location(index);
  loc.name = spec.name;
  loc.locationCode = spec.code;
  loc.subfolder = spec.subfolder;
  loc.linkType = LinkType::Lan;
  loc.ipAddress = "127.0.0.1";
  if (!spec.port.empty()) loc.networkPort = spec.port;
  loc.setClock = YesNo::No;
  loc.fileExtension = spec.fileExt;
  return loc;
}

std::vector<std::string> errorLogLines(const TempDir& programFolder) {
  std::vector<std::string> lines;
  const std::string log = programFolder.read("veruzudive.log");
  size_t start = 0;
  // Only text that ends in CR LF becomes a line, so a last piece without CR LF is not returned;
  // start then moves past the two end bytes.
  for (size_t end; (end = log.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(log.substr(start, end - start));
  return lines;
}

}  // namespace vz::test
