#include <string>

#include "base/App.h"
#include "base/ErrorLog.h"
#include "base/ProgramFolder.h"
#include "config/PathChecks.h"
#include "logs/ConnectionLog.h"
#include "logs/RetryTexts.h"
#include "platform/Host.h"
#include "platform/LoggerLink.h"
#include "session/Connection.h"
#include "session/Session.h"

namespace vz::session {

namespace {

void withTrailingSep(std::string& folder) {
  if (!folder.empty() && folder.back() != kSep) folder += kSep;
}

// The location's data folder: DataPath and the location's subpath. The location file
// may hold a subpath written with backslashes; here they are folder separators.
std::string locationFolder(const App& app, const LocationRecord& loc) {
  if (app.settings.dataFolder.empty()) return {};
  std::string sub = loc.subfolder;
  for (char& c : sub)
    if (c == '\\') c = kSep;
  if (sub.empty()) return app.settings.dataFolder;
  withTrailingSep(sub);
  return app.settings.dataFolder + sub;
}

// False when the folder exists or was made.
bool folderMissing(Session& s, const std::string& folder) {
  std::string f = folder;
  if (!MakePath(f, &s.app.host)) return false;
  s.run.tally(s.nr).mark = LocationMark::Failed;
  WriteErrorLog(s.app, "FrmComm.StartConnect  " + folder + " not found!");
  s.app.locationError = true;
  return true;
}

}  // namespace

void maskSetUp(Session& s) {
  RunOptions& o = s.run.options;
  if (!s.app.maskTyped) {
    o.mask.clear();
    o.filePath.clear();
  }
  if (!s.app.directoryMask.empty()) {
    o.mask = s.app.directoryMask;
    const size_t last = s.app.directoryMask.rfind('\\');
    if (last != std::string::npos) o.filePath = s.app.directoryMask.substr(0, last + 1);
    return;
  }
  const std::string ext = s.loc.fileExtension.empty() ? "PTM" : s.loc.fileExtension;
  if (o.mask.empty()) o.mask = std::string("\\vrq_data\\*.").append(ext);
  s.run.texts.fileType = ext;
}

Next setUp(Session& s) {
  App& app = s.app;
  RunModel& run = s.run;
  run.texts.accessTime = std::string(1, '-');
  run.statusLine.clear();
  run.startAllowed = false;
  app.linkClass = 0;
  maskSetUp(s);
  startConnectionLogClock(app);
  withTrailingSep(app.settings.dataFolder);
  withTrailingSep(app.settings.backupDataFolder);
  // A session that gets no file list has fetched nothing: the counts of an earlier
  // session must not stand in this session's report.
  LocationTally& tally = run.tally(s.nr);
  tally.files = 0;
  tally.stored = 0;
  tally.failed = 0;

  app.locationFolder = locationFolder(app, s.loc);
  // The data folder also holds the event files and is the copy step's source; the
  // session-log folder lies beside it.
  if (folderMissing(s, app.locationFolder)) return Next::Close;
  if (folderMissing(s, app.settings.dataFolder + "SesLog" + kSep)) return Next::Close;

  run.closeAllowed = false;
  run.toolbarAllowed = false;
  run.current.files.clear();
  run.current.log.clear();
  if (run.retryRound > 0)
    addConnectionLogRow(app, retryRoundRow(app.settings.language, run.retryRound, run.retryRounds));
  run.selectedFile = 0;
  app.nakCount = 0;
  app.errorCount = 0;
  app.currentCode = s.loc.locationCode;
  app.host.setBusyPointer(true);
  app.host.processEvents();
  return Next::Go;
}

Next connect(Session& s) {
  if (!ConnectToLogger(s.app, s.nr)) {
    s.app.locationError = true;
    return Next::Close;
  }
  s.run.texts.systemTime = formatHhMmSs(s.app.host.now());
  return Next::Go;
}

}  // namespace vz::session
