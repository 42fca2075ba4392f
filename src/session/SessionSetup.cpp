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
  if (app.settings.DataPath.empty()) return {};
  std::string sub = loc.subpath;
  for (char& c : sub)
    if (c == '\\') c = kSep;
  if (sub.empty()) return app.settings.DataPath;
  withTrailingSep(sub);
  return app.settings.DataPath + sub;
}

// False when the folder exists or was made.
bool folderMissing(Session& s, const std::string& folder) {
  std::string f = folder;
  if (!MakePath(f, &s.app.host)) return false;
  s.run.tally(s.nr).mark = LocationMark::Failed;
  WriteErrorLog(s.app, "FrmComm.StartConnect  " + folder + " not found!");
  s.app.LocationError = true;
  return true;
}

}  // namespace

void maskSetUp(Session& s) {
  RunOptions& o = s.run.options;
  if (!s.app.MaskTyped) {
    o.mask.clear();
    o.filePath.clear();
  }
  if (!s.app.DirMask.empty()) {
    o.mask = s.app.DirMask;
    const size_t last = s.app.DirMask.rfind('\\');
    if (last != std::string::npos) o.filePath = s.app.DirMask.substr(0, last + 1);
    return;
  }
  const std::string ext = s.loc.File_ext.empty() ? "PTM" : s.loc.File_ext;
  if (o.mask.empty()) o.mask = std::string("\\vrq_data\\*.").append(ext);
  s.run.texts.fileType = ext;
}

Next setUp(Session& s) {
  App& app = s.app;
  RunModel& run = s.run;
  run.texts.accessTime = std::string(1, '-');
  run.statusLine.clear();
  run.startAllowed = false;
  app.LinkClass = 0;
  maskSetUp(s);
  ConnectionLog(app, "", LogMode::ClockBase);
  withTrailingSep(app.settings.DataPath);
  withTrailingSep(app.settings.BackupDataPath);
  // A session that gets no file list has fetched nothing: the counts of an earlier
  // session must not stand in this session's report.
  LocationTally& tally = run.tally(s.nr);
  tally.files = 0;
  tally.stored = 0;
  tally.failed = 0;

  app.LocationFolder = locationFolder(app, s.loc);
  // The data folder also holds the event files and is the copy step's source; the
  // session-log folder lies beside it.
  if (folderMissing(s, app.LocationFolder)) return Next::Close;
  if (folderMissing(s, app.settings.DataPath + "SesLog" + kSep)) return Next::Close;

  run.closeAllowed = false;
  run.toolbarAllowed = false;
  run.current.files.clear();
  run.current.log.clear();
  if (run.retryRound > 0)
    ConnectionLog(app, retryRoundRow(app.settings.Language, run.retryRound, run.retryRounds), LogMode::Row);
  run.selectedFile = 0;
  app.NakCount = 0;
  app.ErrorCount = 0;
  app.CurrentCode = s.loc.locatiecode;
  app.host.setBusyPointer(true);
  app.host.processEvents();
  return Next::Go;
}

Next connect(Session& s) {
  if (!ConnectToLogger(s.app, s.nr)) {
    s.app.LocationError = true;
    return Next::Close;
  }
  s.run.texts.systemTime = formatHhMmSs(s.app.host.now());
  return Next::Go;
}

}  // namespace vz::session
