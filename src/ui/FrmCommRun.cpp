#include <exception>
#include <string>

#include "base/App.h"
#include "base/ErrorLog.h"
#include "base/Language.h"
#include "config/PathChecks.h"
#include "data/CopyBestanden.h"
#include "delivery/FtpUpload.h"
#include "delivery/MailResult.h"
#include "history/RunAlerts.h"
#include "history/SessionRecording.h"
#include "logs/ConnectionLog.h"
#include "logs/SessionLog.h"
#include "platform/Host.h"
#include "platform/LoggerLink.h"
#include "session/SessionDriver.h"
#include "session/StopRun.h"
#include "ui/FrmComm.h"
#include "ui/RunOutcome.h"

namespace vz {

namespace {

const Text5 kNoRow{"Geen lokatie geselecteerd!", "No row selected!", "Keine Reihe vorgew\xC3\xA4hlt!",
                   "Aucune rang\xC3\xA9"
                   "e choisie!",
                   "Nessuna fila ha selezionato!"};

constexpr double kPauseSeconds = 5.0;

bool sendsMail(const std::string& address, const Choice<MailWhen>& when, bool locationError) {
  return !address.empty() && (when == MailWhen::Always || (when == MailWhen::OnError && locationError));
}

}  // namespace

void FrmComm::Form_Activate() {
  App& app = m_app;
  if (app.host.ending()) return;
  RestartPending = false;
  app.settings.Analyse = OnOff::On;

  if (app.AutoMode) {
    sTimerEnabled = false;
    app.link.Pause(1.0);
    if (app.host.ending()) return;  // a signal during the pause
    for (const auto& [folder, key] : {std::pair{&app.settings.DataPath, "DATAPATH"},
                                      std::pair{&app.settings.BackupDataPath, "BACKUPDATAPATH"}}) {
      std::string unwritable;
      if (CheckDataPath(app, *folder, &unwritable) != "-1") continue;
      WriteErrorLog(app, "FrmComm.Form_Activate " + ErrorText(app));
      // Never a message about a folder without its name: an empty setting is named instead.
      std::string what = *folder + " not found!";
      if (folder->empty()) what = std::string(key) + " is not set in VERuzudive.ini!";
      if (!unwritable.empty()) what = unwritable;
      app.host.messageBox(what + "\nApplication will be closed!", MsgButtons::Ok, MsgIcon::Error);
      app.host.endProgram(kExitStartFailed);
      return;
    }
    CmdStart_Click();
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
    if (QueryUnload()) Unloaded = true;
    return;
  }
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
    if (app.run.busy) return false;
    if (!RestartPending && !app.host.ending()) app.host.endProgram(0);
  } catch (const std::exception&) {
  }
  return true;
}

void FrmComm::CmdStart_Click() {
  App& app = m_app;
  const std::string& language = app.settings.Language;

  if (app.run.busy) {
    StopRun(nlOrEn(language, "Handmatig gestopt!", "Stopt by hand!"));
    return;
  }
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
    if (app.settings.Analyse == OnOff::On) SetSessionLog(app, "", 0);

    app.run.busy = true;
    TabLokatie.enabled = false;
    showRun();
    app.failedLocations.clear();
    if (app.phoneIniReadFailed) noteFailedLocation(app, "DODuveda.ini", app.phoneIniFailure);

    // The program may end while the run waits (the Close button): nothing further runs.
    auto programEnded = [&app] {
      if (!app.host.ending()) return false;
      app.run.busy = false;
      return true;
    };
    const int rows = LsvLokatie.rowCount();
    bool anyChecked = false;
    // The rows can be rebuilt while the run waits (the Locations command); a row that
    // no longer exists ends the run instead of failing it.
    for (int i = 1; i <= rows && i <= LsvLokatie.rowCount(); ++i) {
      if (!LsvLokatie.checked(i)) continue;
      anyChecked = true;
      const auto nr = static_cast<int16_t>(i);

      app.LocationError = false;
      app.ReportText.clear();
      TabLokatie_Click(i);
      app.run.location = nr;
      LsvLokatie.select(i);
      run.tally(i).calls = 0;
      run.tally(i).mark = LocationMark::Open;
      app.CurrentCode.clear();

      StartConnect(app, nr);
      if (programEnded()) return;
      // Judged on the session: a dead channel the analysis finds later is the data's
      // news (mailed), not a location the program failed to serve.
      noteOutcome(i, nr);

      if (run.tally(i).mark != LocationMark::Failed) {
        CopyBestanden(app);
        run.tally(i).mark = LocationMark::Served;
      } else {
        CatchUpBackups(app);
      }
      RecordLocationSession(app, i);
      ConnectionLog(app, "", LogMode::Report);
      if (app.settings.Analyse == OnOff::On) SetSessionLog(app, "", 98);

      const LocationRecord& loc = app.location(nr);
      if (sendsMail(loc.Email1, loc.EmailState1, app.LocationError)) MailResult(app, nr, loc.Email1);
      if (programEnded()) return;
      if (sendsMail(loc.Email2, loc.EmailState2, app.LocationError)) MailResult(app, nr, loc.Email2);
      if (programEnded()) return;
      if (run.tally(i).mark != LocationMark::Failed && loc.FTPactive == OnOff::On) FtpUpload(app, nr);
      if (programEnded()) return;
      ConnectionLog(app, "", LogMode::EventBlock);

      bool laterChecked = false;
      for (int k = i + 1; k <= rows && k <= LsvLokatie.rowCount(); ++k)
        laterChecked = laterChecked || LsvLokatie.checked(k);
      if (laterChecked) {
        run.startAllowed = true;
        showRun();
        app.host.wait(kPauseSeconds, [&app] { return !app.run.busy || app.host.ending(); });
        if (programEnded()) return;
        run.startAllowed = false;
      }

      if (LsvLokatie.selectedRow() == i) LsvLokatie.select(0);
      if (!app.run.busy) {
        noteNotCalled(i + 1, rows);
        break;
      }
    }

    if (anyChecked) SendAlertsAfterRun(app);
    TabLokatie.enabled = true;
    app.run.busy = false;
    run.startAllowed = true;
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

void FrmComm::noteOutcome(int row, int16_t nr) {
  App& app = m_app;
  const bool stopped = !app.run.busy;  // the stop came during this location's session
  if (!stopped && !app.LocationError && app.run.tally(row).mark != LocationMark::Failed) return;
  std::string reason = app.LocationError.reason();
  if (stopped) reason = app.run.stopText;
  if (reason.empty()) reason = app.lastMessage;
  noteFailedLocation(app, app.location(nr).naam, reason);
}

void FrmComm::noteNotCalled(int fromRow, int rows) {
  App& app = m_app;
  for (int k = fromRow; k <= rows && k <= LsvLokatie.rowCount(); ++k) {
    if (LsvLokatie.checked(k))
      noteFailedLocation(app, app.location(k).naam, "not called: " + app.run.stopText);
  }
}

void FrmComm::MaskBox_KeyPress() {
  m_app.MaskTyped = true;
  takeRunOptions();
}

void FrmComm::txtDirmsk_LostFocus() {
  const std::string& mask = txtDirmsk.text;
  const size_t last = mask.rfind('\\');
  if (last != std::string::npos) txtFilePath.text = mask.substr(0, last + 1);
  takeRunOptions();
}

void FrmComm::sTimer_Tick() {
  if (SSTab1 != 2) return;
  txtTX.text = m_app.link.TxText();
  txtRX.text = m_app.link.RxText();
}

}  // namespace vz
