#include <limits>
#include <string>

#include "base/App.h"
#include "logs/ConnectionLog.h"
#include "platform/Host.h"
#include "platform/LoggerLink.h"
#include "session/Session.h"

namespace vz::session {

namespace {

// The report and the event file count files in 16 bits, as they always have.
int count16(int64_t v) {
  if (v > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
  if (v < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
  return static_cast<int>(v);
}

}  // namespace

void closeLinkByType(App& app, LinkType type) {
  switch (type) {
    case LinkType::AnalogueModem:
    case LinkType::GsmAnalogue:
    case LinkType::GsmDigital:
      app.link.hangUp();
      break;
    case LinkType::Direct:
      app.link.closeSerial();
      break;
    case LinkType::Lan:
      app.link.closeNetwork();
      break;
    case LinkType::Other:
      break;
  }
}

void closing(Session& s) {
  App& app = s.app;
  RunModel& run = s.run;
  app.stepCode = 12;
  run.closeAllowed = true;
  run.startAllowed = false;
  run.toolbarAllowed = true;
  run.progress.visible = false;
  closeLinkByType(app, s.loc.linkType.code());
  app.stepCode = 13;
  // A session that never reached its file phase was connected for no time at all.
  run.texts.totalTime = app.fetchStart < 0 ? "00:00:00:00" : s.link.msToTime(totalTimeMs(s));
  const LocationTally& tally = run.tally(s.nr);
  app.filesTotal = count16(tally.files);
  app.filesOk = count16(tally.stored);
  app.filesFailed = count16(tally.failed);
  s.log("Closing line", "Einde ontvangst");
  run.progress.value = 0;
  run.startAllowed = true;
  app.host.setBusyPointer(false);
  app.stepCode = 14;
}

}  // namespace vz::session
