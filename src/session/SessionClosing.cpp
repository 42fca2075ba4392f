#include <limits>
#include <string>

#include "base/App.h"
#include "logs/ConnectionLog.h"
#include "platform/Host.h"
#include "session/LoggerLink.h"
#include "session/Session.h"
#include "ui/FrmComm.h"

namespace vz::session {

namespace {

int16_t count16(const std::string& text) {
  const int64_t v = valOf(text);
  if (v > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
  if (v < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
  return static_cast<int16_t>(v);
}

}  // namespace

void closeLinkByType(App& app, LinkType type) {
  switch (type) {
    case LinkType::AnalogueModem:
    case LinkType::GsmAnalogue:
    case LinkType::GsmDigital:
      app.link.HangUp();
      break;
    case LinkType::Direct:
      app.link.CloseDirect();
      break;
    case LinkType::Lan:
      app.link.CloseLan(0);
      break;
    case LinkType::Other:
      break;
  }
}

void closing(Session& s) {
  App& app = s.app;
  FrmComm& f = s.frm;
  app.StepCode = 12;
  f.CmdSluiten.enabled = true;
  f.CmdStart.enabled = false;
  f.Toolbar1.enabled = true;
  f.pg1.visible = false;
  closeLinkByType(app, s.loc.verbinding.code());
  app.StepCode = 13;
  // A session that never reached its file phase was connected for no time at all.
  f.txtTotaaltijd.text = app.FetchStart < 0 ? "00:00:00:00" : s.link.MsToTime(totalTimeMs(s), true);
  app.FilesTotal = count16(s.locationCell(4));
  app.FilesOk = count16(s.locationCell(5));
  app.FilesFailed = count16(s.locationCell(6));
  s.log("Closing line", "Einde ontvangst");
  f.pg1.value = 0;
  f.CmdStart.enabled = true;
  app.host.setBusyPointer(false);
  app.StepCode = 14;
}

}  // namespace vz::session
