/*
 * Runs a collection over the location rows and checks the data folders when the window is
 * activated. In auto mode, Form_Activate checks both folders, starts a run and ends the program
 * with the run's exit status. Interactively, it reports the first unusable folder and then tries
 * to unload. CmdStart_Click stops a busy run, or else takes the run lock and passes the rows to
 * LineRun or CollectionRun. Both of these talk back through WindowHooks. Alerts, status output and
 * pruning follow only a run that served a location.
 */
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "base/App.h"
#include "base/ErrorLog.h"
#include "base/Language.h"
#include "collect/CollectionRun.h"
#include "collect/LineReport.h"
#include "collect/LineRun.h"
#include "collect/RunWindow.h"
#include "config/PathChecks.h"
#include "history/Retention.h"
#include "history/RunAlerts.h"
#include "logs/SessionLog.h"
#include "platform/Host.h"
#include "platform/LoggerLink.h"
#include "session/StopRun.h"
#include "status/StatusOutputs.h"
#include "ui/FrmComm.h"
#include "ui/RunOutcome.h"

namespace vz {

namespace {

const Text5 kNoRow{"Geen lokatie geselecteerd!", "No row selected!", "Keine Reihe vorgew\xC3\xA4hlt!",
                   "Aucune rang\xC3\xA9"
                   "e choisie!",
                   "Nessuna fila ha selezionato!"};

}  // namespace

// The window's part between locations: the row and tab on display, the pause shown.
// The rows can be rebuilt while the run waits (the Locations command); a row that no
// longer exists ends the run instead of failing it.
class FrmComm::WindowHooks : public LineWindow {
 public:
  explicit WindowHooks(FrmComm& window) : m_window(window) {}
  bool wanted(int nr) const override {
    // Rows count from 1; a number past the current row count is never wanted.
    return nr <= m_window.LsvLokatie.rowCount() && m_window.LsvLokatie.checked(nr);
  }
  void showLocation(int nr) override {
    m_window.TabLokatie_Click(nr);
    m_window.LsvLokatie.select(nr);
  }
  void leaveLocation(int nr) override {
    // Clears the selection only if it still rests on this row; 0 selects nothing.
    if (m_window.LsvLokatie.selectedRow() == nr) m_window.LsvLokatie.select(0);
  }
  void showRun() override { m_window.showRun(); }
  int displayed() const override { return m_window.ShownTab; }
  void showReport(const LocationReport& report) override { m_window.showReport(report); }
  void noteFailed(int nr, const std::string& name, const std::string& reason) override {
    (void)nr;
    // The row number is unused; the failure is noted by location name.
    noteFailedLocation(m_window.m_app, name, reason);
  }

 private:
  FrmComm& m_window;
};

void FrmComm::Form_Activate() {
  App& app = m_app;
  if (app.host.ending()) return;
  RestartPending = false;
  // Session analysis is switched on at every activation.
  app.settings.Analyse = OnOff::On;

  if (app.AutoMode) {
    sTimerEnabled = false;
    app.link.Pause(1.0);
    if (app.host.ending()) return;  // a signal during the pause
    // Data folder first, then backup; the first one that fails ends the program with
    // kExitStartFailed.
    for (const auto& [folder, key] : {std::pair{&app.settings.DataPath, "DATAPATH"},
                                      std::pair{&app.settings.BackupDataPath, "BACKUPDATAPATH"}}) {
      std::string unwritable;
      if (CheckDataPath(app, *folder, &unwritable) != "-1") continue;
      WriteErrorLog(app, "FrmComm.Form_Activate " + ErrorText(app));
      // Never a message about a folder without its name: an empty setting is named instead.
      std::string what = *folder + " not found!";
      if (folder->empty()) what = std::string(key) + " is not set in VERuzudive.ini!";
      // The description of why the folder cannot be written overrides both the not-set and the
      // not-found text.
      if (!unwritable.empty()) what = unwritable;
      app.host.messageBox(what + "\nApplication will be closed!", MsgButtons::Ok, MsgIcon::Error);
      app.host.endProgram(kExitStartFailed);
      return;
    }
    CmdStart_Click();
    // Ends with the run's status unless something already ended the program.
    if (!app.host.ending()) app.host.endProgram(runExitStatus(app));
    return;
  }

  const std::pair<const std::string*, const char*> checks[] = {
      {&app.settings.DataPath, "Path for DF files"},
      {&app.settings.BackupDataPath, "Path for DF backup files"}};
  for (const auto& [folder, what] : checks) {
    std::string unwritable;
    if (CheckDataPath(app, *folder, &unwritable) != "-1") continue;
    app.host.messageBox(std::string(what) + (unwritable.empty() ? " not found!" : ": " + unwritable),
                        MsgButtons::Ok);
    // QueryUnload refuses while a run is busy, so the window then stays.
    if (QueryUnload()) Unloaded = true;
    return;
  }
  // The timer and the access time appear in service mode only.
  sTimerEnabled = app.ServiceMode;
  lblAccessTime.visible = app.ServiceMode;
  txtAccesstime.visible = app.ServiceMode;
}

void FrmComm::StopRun(const std::string& logText) {
  vz::StopRun(m_app, logText);
  showRun();
}

bool FrmComm::QueryUnload() {
  App& app = m_app;
  try {
    // A busy run blocks unloading. Otherwise the program ends unless a restart is pending or it is
    // already ending; an exception still counts as allowed.
    if (app.run.busy) return false;
    if (!RestartPending && !app.host.ending()) app.host.endProgram(0);
  } catch (const std::exception&) {
  }
  return true;
}

void FrmComm::CmdStart_Click() {
  App& app = m_app;
  const std::string& language = app.settings.Language;

  // The Start button doubles as Stop while a run is busy.
  if (app.run.busy) {
    StopRun(nlOrEn(language, "Handmatig gestopt!", "Stopt by hand!"));
    return;
  }
  // Without the run lock no run starts, and no message is shown.
  if (app.host.ending() || !takeRunLock(app)) return;
  // Held until this handler returns, however the run ends; the process's end drops it too.
  struct LockRelease {
    RunLock& lock;
    ~LockRelease() { lock.release(); }
  } release{app.runLock};

  // Shown while the run is busy: the window mirrors the run model until the end.
  struct RunShown {
    FrmComm& window;
    ~RunShown() {
      window.m_inRun = false;
      window.showRun();
    }
  } shown{*this};
  m_inRun = true;
  RunModel& run = app.run;

  try {
    CmdErrorLog.enabled = false;
    run.stopText.clear();
    takeRunOptions();
    SSTab1 = 0;
    run.texts.loggerTime.clear();
    run.counters.fileSize = 0;
    txtSize.text = "0";
    run.current.log.clear();
    app.ReportStartEntry = 1;
    // The session log is opened with 0 here and closed with 99 at the end.
    if (app.settings.Analyse == OnOff::On) SetSessionLog(app, "", 0);

    app.run.busy = true;
    TabLokatie.enabled = false;
    showRun();
    app.failedLocations.clear();
    // A failed read of the phone settings is listed as a failed location before any location runs.
    if (app.phoneIniReadFailed) noteFailedLocation(app, "DODuveda.ini", app.phoneIniFailure);

    const int rows = LsvLokatie.rowCount();
    std::vector<int> locations;
    WindowHooks hooks(*this);
    // wanted is counted before the run: 5 rows with 3 checked give 3.
    RunSpan span{app.host.now().epochMs(), 0};
    for (int i = 1; i <= rows; ++i) span.wanted += hooks.wanted(i) ? 1 : 0;
    bool anyChecked = false;
    // Several lines get only the checked rows; the single walk gets every row number.
    if (app.settings.LinesAtOnce > 1) {
      for (int i = 1; i <= rows; ++i)
        if (hooks.wanted(i)) locations.push_back(i);
      // Any tab may be looked at while the lines work.
      TabLokatie.enabled = true;
      LineRun lines(app, std::move(locations), hooks);
      // A run that cannot be served returns at once; the guards above still release the lock and
      // refresh the display.
      if (!lines.serve()) return;
      anyChecked = lines.anyServed();
    } else {
      for (int i = 1; i <= rows; ++i) locations.push_back(i);
      CollectionRun walk(app, std::move(locations), hooks);
      if (!walk.serve()) return;
      anyChecked = walk.anyServed();
    }

    // Alerts, status files and pruning follow only a run that served at least one location.
    if (anyChecked) {
      SendAlertsAfterRun(app);
      WriteStatusAfterRun(app, span);
      PruneAfterRun(app);
    }
    TabLokatie.enabled = true;
    app.run.busy = false;
    run.startAllowed = true;
    // Nothing served in interactive mode means no row was checked: say so and put focus on the
    // list.
    if (!anyChecked && !app.AutoMode) {
      app.host.messageBox(kNoRow.in(language), MsgButtons::Ok);
      FocusLsvLokatie = true;
    }
    if (app.settings.Analyse == OnOff::On) SetSessionLog(app, "", 99);
    m_inRun = false;
    CmdStart.caption = "Start";
    app.run.busy = false;
    CmdErrorLog.enabled = true;
    app.host.setBusyPointer(false);
    // A signal stopped the run: once its location has closed, the program ends.
    if (!app.stopSignal.empty() && !app.AutoMode && !app.host.ending()) app.host.endProgram(kExitSignal);
  } catch (const std::exception& e) {
    // Restores the same controls as a normal end; the lock guard still releases the lock.
    CmdErrorLog.enabled = true;
    run.startAllowed = true;
    TabLokatie.enabled = true;
    m_inRun = false;
    CmdStart.caption = "Start";
    app.run.busy = false;
    app.host.setBusyPointer(false);
    WriteErrorLog(app, failureText(app, "FrmComm.CmdStart.Click", e.what()));
  }
}

void FrmComm::MaskBox_KeyPress() {
  // MaskTyped is set before the options are taken, so takeRunOptions sees it.
  m_app.MaskTyped = true;
  takeRunOptions();
}

void FrmComm::txtDirmsk_LostFocus() {
  const std::string& mask = txtDirmsk.text;
  // Example: "\VRQ_Data\D04*.bak" sets the path to "\VRQ_Data\"; a mask without a backslash leaves
  // the path as it was.
  const size_t last = mask.rfind('\\');
  if (last != std::string::npos) txtFilePath.text = mask.substr(0, last + 1);
  takeRunOptions();
}

void FrmComm::sTimer_Tick() {
  // Updates only while tab 2 is shown, the page hidden outside service mode.
  if (SSTab1 != 2) return;
  txtTX.text = m_app.link.TxText();
  txtRX.text = m_app.link.RxText();
}

}  // namespace vz
