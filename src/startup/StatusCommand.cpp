#include "startup/StatusCommand.h"

#include <exception>
#include <ostream>

#include "base/App.h"
#include "base/ProgramFolder.h"
#include "config/LocationFile.h"
#include "config/SettingsFile.h"
#include "history/HistoryDb.h"
#include "history/HistoryQueries.h"
#include "history/SessionRecording.h"
#include "history/StatusReport.h"
#include "platform/Host.h"
#include "session/link/AsioLoggerLink.h"

namespace vz {

namespace {

// Reading the settings and the location list asks nobody anything: their notices are
// dropped, the files themselves are not touched.
class QuietHost : public Host {
 public:
  DateTime now() override { return systemNow(); }
  void processEvents() override {}
  void wait(double, const std::function<bool()>&) override {}
  void waitBlocking(double) override {}
  MsgAnswer messageBox(const std::string&, MsgButtons, MsgIcon, const std::string&) override {
    return MsgAnswer::Ok;
  }
  void beep() override {}
  void setBusyPointer(bool) override {}
  void showModal(ModalWindow&) override {}
  void endProgram(int) override { m_ending = true; }
  bool ending() const override { return m_ending; }

 private:
  bool m_ending = false;
};

int staleCount(const std::vector<LocationHealth>& rows) {
  int n = 0;
  for (const LocationHealth& r : rows) n += r.stale ? 1 : 0;
  return n;
}

}  // namespace

int runStatusCommand(bool json, std::ostream& out, std::ostream& err) {
  try {
    QuietHost host;
    AsioLoggerLink link(host);
    App app(host, link);
    app.AutoMode = true;
    app.programFolder = findProgramFolder(nullptr);
    if (!SettingsFileExists(app)) {
      err << "veruzudive: no VERuzudive.ini in " << app.programFolder << "\n";
      return 2;
    }
    ReadConnectINI(app);
    ReadPhoneINI(app);

    const std::string path = joinPath(app.programFolder, HistoryDb::kFileName);
    std::unique_ptr<HistoryDb> db = HistoryDb::openForReading(path);
    // Without a history the data files on disk still tell each location's newest day.
    if (!db && !json)
      out << "No collection history yet in " << app.programFolder << "; data days from the data files.\n";
    const DateTime now = host.now();
    const std::vector<LocationHealth> rows = overviewRows(
        db.get(), overviewLocations(app, db.get()), app.settings.StaleDays, now.dayNumber(), now.epochMs());
    out << (json ? statusJson(rows, app.settings.StaleDays, now.epochMs())
                 : statusText(rows, app.settings.StaleDays));
    return staleCount(rows) > 0 ? 1 : 0;
  } catch (const std::exception& e) {
    err << "veruzudive: the collection history cannot be read: " << e.what() << "\n";
    return 2;
  }
}

}  // namespace vz
