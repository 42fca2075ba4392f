#include "support/AppFixture.h"

namespace vz::test {

void prepareApp(App& app, const TempDir& dir, const AppSetup& setup) {
  app.programFolder = dir.path();
  app.settings.Language = "UK";
  app.settings.Analyse = OnOff::On;
  app.settings.DataPath = dir.path() + "/" + setup.dataFolder;
  app.AutoMode = setup.unattended;
  if (setup.naam.empty()) return;
  LocationRecord& loc = app.location(1);
  loc.naam = setup.naam;
  loc.locatiecode = setup.code;
  loc.subpath = setup.subpath;
  app.run.location = 1;
}

}  // namespace vz::test
