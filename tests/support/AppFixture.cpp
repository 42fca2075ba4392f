#include "support/AppFixture.h"

#include <filesystem>

namespace vz::test {

void prepareApp(App& app, const TempDir& dir, const AppSetup& setup) {
  app.programFolder = dir.path();
  app.settings.Language = "UK";
  app.settings.Analyse = OnOff::On;
  app.settings.DataPath = dir.path() + "/" + setup.dataFolder;
  if (!setup.backupFolder.empty()) app.settings.BackupDataPath = dir.path() + "/" + setup.backupFolder;
  if (setup.createDataFolder) std::filesystem::create_directories(app.settings.DataPath);
  if (setup.repeats != 0) app.settings.AantalHerhaal = setup.repeats;
  app.AutoMode = setup.unattended;
  if (setup.naam.empty()) return;
  LocationRecord& loc = app.location(1);
  loc.naam = setup.naam;
  loc.locatiecode = setup.code;
  loc.subpath = setup.subpath;
  app.run.location = 1;
  app.LocationFolder = app.settings.DataPath + setup.subpath + "/";
}

LocationRecord& prepareLanLocation(App& app, int index, const LanLocation& spec) {
  LocationRecord& loc = app.location(index);
  loc.naam = spec.naam;
  loc.locatiecode = spec.code;
  loc.subpath = spec.subpath;
  loc.verbinding = LinkType::Lan;
  loc.IPnummer = "127.0.0.1";
  if (!spec.port.empty()) loc.Poortnummer = spec.port;
  loc.tijdsync = YesNo::No;
  loc.File_ext = spec.fileExt;
  return loc;
}

std::vector<std::string> errorLogLines(const TempDir& programFolder) {
  std::vector<std::string> lines;
  const std::string log = programFolder.read("veruzudive.log");
  size_t start = 0;
  for (size_t end; (end = log.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(log.substr(start, end - start));
  return lines;
}

}  // namespace vz::test
