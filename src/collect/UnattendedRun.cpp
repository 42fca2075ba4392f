#include "collect/UnattendedRun.h"

#include <string>
#include <utility>

#include "base/App.h"
#include "base/ErrorLog.h"
#include "base/Language.h"
#include "collect/Run.h"
#include "collect/RunOutcome.h"
#include "config/LocationFile.h"
#include "config/PathChecks.h"
#include "platform/Host.h"
#include "platform/LoggerLink.h"

namespace vz {

namespace {

// A folder that cannot be used: the box (also unattended) and the end of the program.
bool foldersUsable(App& app) {
  for (const auto& [folder, key] : {std::pair{&app.settings.dataFolder, "DATAPATH"},
                                    std::pair{&app.settings.backupDataFolder, "BACKUPDATAPATH"}}) {
    std::string unwritable;
    if (CheckDataPath(app, *folder, &unwritable) != "-1") continue;
    WriteErrorLog(app, "FrmComm.Form_Activate " + ErrorText(app));
    // Never a message about a folder without its name: an empty setting is named instead.
    std::string what = *folder + " not found!";
    if (folder->empty()) what = std::string(key) + " is not set in VERuzudive.ini!";
    if (!unwritable.empty()) what = unwritable;
    app.host.messageBox(what + "\nApplication will be closed!", MsgButtons::Ok, MsgIcon::Error);
    app.host.endProgram(kExitStartFailed);
    return false;
  }
  return true;
}

// Nothing to show on: only the run.
class NoView : public LineWindow {};

}  // namespace

void serveUnattended(App& app, LineWindow& view, std::vector<int> locations) {
  app.link.pause(1.0);
  if (app.host.ending()) return;  // a signal during the pause
  if (!foldersUsable(app)) return;
  Run run(app, view);
  run.go(std::move(locations));
  if (!app.host.ending()) app.host.endProgram(runExitStatus(app));
}

void serveUnattended(App& app) {
  std::string& language = app.settings.language;
  if (language != "NL" && language != "DL" && language != "FR" && language != "IT") language = "UK";
  app.settings.analyse = OnOff::On;
  if (!readLocationList(app)) {
    WriteErrorLog(app, std::string("FrmComm.LaadLokatieGegevens  ") +
                           (isDutch(language) ? "Geen bestand of beschadigd bestand gevonden!"
                                              : "No file found or error in file!"));
    app.host.endProgram(kExitStartFailed);
    return;
  }
  app.run.listLocations(app.locationCount);
  std::vector<int> locations;
  for (int i = 1; i <= app.locationCount; ++i)
    if (isEnglishYes(app.location(i).autoStart)) locations.push_back(i);
  NoView view;
  serveUnattended(app, view, std::move(locations));
}

}  // namespace vz
