#include "session/SessionDriver.h"

#include <exception>
#include <string>

#include "base/App.h"
#include "base/ErrorLog.h"
#include "logs/ConnectionLog.h"
#include "platform/Host.h"
#include "session/Session.h"

namespace vz {

namespace {

// Something the session did not foresee: close the link, keep the log, give the window
// back and record where the session broke off.
void sessionFailed(App& app, int nr, const std::string& description) {
  const int step = app.stepCode;
  try {
    session::closeLinkByType(app, app.location(nr).linkType.code());
  } catch (const std::exception&) {
    // The location itself may be what failed; the link is then closed by nothing.
  }
  try {
    appendConnectionLogToEventFile(app);
    app.locationError = true;
    app.host.setBusyPointer(false);
    app.run.closeAllowed = true;
    app.run.startAllowed = true;
    app.run.toolbarAllowed = true;
    app.run.progress.visible = false;
  } catch (const std::exception&) {
  }
  WriteErrorLog(
      app, failureText(app, "FrmComm.StartConnect Code:" + std::to_string(step) + ":" + app.lastCountText,
                       description));
}

// Taken before the copy step, whose analysis may set the error switch for the data's sake.
void noteSessionEnd(App& app, int nr) {
  SessionFacts& facts = app.run.facts;
  facts.endMs = app.host.now().epochMs();
  const LocationTally* tally = app.run.findTally(nr);
  facts.failed = app.locationError || (tally && tally->mark == LocationMark::Failed);
  facts.stopped = !app.run.busy;
  facts.reason = app.locationError.reason();
  if (facts.reason.empty()) facts.reason = app.lastMessage;
}

}  // namespace

void StartConnect(App& app, int nr) {
  app.stepCode = 0;
  app.fetchStart = -1;  // set when the file phase begins
  // Until this session has its folder, a failure must not write into an earlier one's.
  app.locationFolder.clear();
  app.run.facts = SessionFacts{};
  app.run.facts.startMs = app.host.now().epochMs();
  try {
    app.run.location = nr;
    session::Session s(app, nr);
    using session::Next;
    if (session::setUp(s) == Next::Go && session::connect(s) == Next::Go &&
        session::clockPhase(s) == Next::Go && session::fileList(s) == Next::Go)
      session::transferFiles(s);
    session::closing(s);
  } catch (const std::exception& e) {
    sessionFailed(app, nr, e.what());
  }
  noteSessionEnd(app, nr);
}

}  // namespace vz
