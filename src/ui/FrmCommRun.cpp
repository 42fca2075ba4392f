#include <exception>
#include <string>

#include "base/App.h"
#include "base/ErrorLog.h"
#include "base/Language.h"
#include "config/PathChecks.h"
#include "data/CopyBestanden.h"
#include "delivery/FtpUpload.h"
#include "delivery/MailResult.h"
#include "logs/ConnectionLog.h"
#include "logs/SessionLog.h"
#include "platform/Host.h"
#include "session/LoggerLink.h"
#include "session/SessionDriver.h"
#include "startup/RunOutcome.h"
#include "ui/FrmComm.h"

namespace vz {

namespace {

const Text5 kRunStarted{"Stop", "Stop", "Anschlag", "Arr\xC3\xAAt", "Arresto"};
const Text5 kStopPressed{"Start", "Start", "Anfang",
                         "D\xC3\xA9"
                         "but",
                         "Inizio"};
const Text5 kNoRow{"Geen lokatie geselecteerd!", "No row selected!", "Keine Reihe vorgew\xC3\xA4hlt!",
                   "Aucune rang\xC3\xA9"
                   "e choisie!",
                   "Nessuna fila ha selezionato!"};

constexpr int kColCalls = 7;   // "# Calls"
constexpr int kColStatus = 8;  // "-": "X" failed, "V" done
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
  App& app = m_app;
  // Only the flag changes; the running loop sees it at its next check.
  app.host.setBusyPointer(true);
  CmdStart.caption = kStopPressed.in(app.settings.Language);
  CmdStart.enabled = false;
  app.RunBusy = false;
  m_stopText = logText;
  ConnectionLog(app, logText, LogMode::Row);
}

bool FrmComm::QueryUnload() {
  App& app = m_app;
  try {
    if (app.RunBusy) return false;
    if (!RestartPending && !app.host.ending()) app.host.endProgram(0);
  } catch (const std::exception&) {
  }
  return true;
}

void FrmComm::CmdStart_Click() {
  App& app = m_app;
  const std::string& language = app.settings.Language;

  if (app.RunBusy) {
    StopRun(nlOrEn(language, "Handmatig gestopt!", "Stopt by hand!"));
    return;
  }
  if (app.host.ending() || !takeRunLock(app)) return;
  // Held until this handler returns, however the run ends; the process's end drops it too.
  struct LockRelease {
    RunLock& lock;
    ~LockRelease() { lock.release(); }
  } release{app.runLock};

  try {
    CmdErrorLog.enabled = false;
    CmdStart.caption = kRunStarted.in(language);
    SSTab1 = 0;
    txtTijd.text.clear();
    txtSize.text = "0";
    LsvLog.clearRows();
    app.ReportStartEntry = 1;
    if (app.settings.Analyse == OnOff::On) SetSessionLog(app, "", 0);

    app.RunBusy = true;
    TabLokatie.enabled = false;
    app.failedLocations.clear();
    m_stopText.clear();
    if (app.phoneIniReadFailed) noteFailedLocation(app, "DODuveda.ini", app.phoneIniFailure);

    // The program may end while the run waits (the Close button): nothing further runs.
    auto programEnded = [&app] {
      if (!app.host.ending()) return false;
      app.RunBusy = false;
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
      app.CurrentLocation = nr;
      LsvLokatie.select(i);
      LsvLokatie.setCell(i, kColCalls, "0");
      LsvLokatie.setCell(i, kColStatus, "");
      app.CurrentCode.clear();

      StartConnect(app, nr);
      if (programEnded()) return;
      // Judged on the session: a dead channel the analysis finds later is the data's
      // news (mailed), not a location the program failed to serve.
      noteOutcome(i, nr);

      if (LsvLokatie.cell(i, kColStatus) != "X") {
        CopyBestanden(app);
        LsvLokatie.setCell(i, kColStatus, "V");
      } else {
        CatchUpBackups(app);
      }
      ConnectionLog(app, "", LogMode::Report);
      if (app.settings.Analyse == OnOff::On) SetSessionLog(app, "", 98);

      const LocationRecord& loc = app.location(nr);
      if (sendsMail(loc.Email1, loc.EmailState1, app.LocationError)) MailResult(app, nr, loc.Email1);
      if (programEnded()) return;
      if (sendsMail(loc.Email2, loc.EmailState2, app.LocationError)) MailResult(app, nr, loc.Email2);
      if (programEnded()) return;
      if (LsvLokatie.cell(i, kColStatus) != "X" && loc.FTPactive == OnOff::On) FtpUpload(app, nr);
      if (programEnded()) return;
      ConnectionLog(app, "", LogMode::EventBlock);

      bool laterChecked = false;
      for (int k = i + 1; k <= rows && k <= LsvLokatie.rowCount(); ++k)
        laterChecked = laterChecked || LsvLokatie.checked(k);
      if (laterChecked) {
        CmdStart.enabled = true;
        app.host.wait(kPauseSeconds, [&app] { return !app.RunBusy || app.host.ending(); });
        if (programEnded()) return;
        CmdStart.enabled = false;
      }

      if (LsvLokatie.selectedRow() == i) LsvLokatie.select(0);
      if (!app.RunBusy) {
        noteNotCalled(i + 1, rows);
        break;
      }
    }

    TabLokatie.enabled = true;
    app.RunBusy = false;
    CmdStart.enabled = true;
    if (!anyChecked && !app.AutoMode) {
      app.host.messageBox(kNoRow.in(language), MsgButtons::Ok);
      FocusLsvLokatie = true;
    }
    if (app.settings.Analyse == OnOff::On) SetSessionLog(app, "", 99);
    CmdStart.caption = "Start";
    app.RunBusy = false;
    CmdErrorLog.enabled = true;
    app.host.setBusyPointer(false);
    // A signal stopped the run: once its location has closed, the program ends.
    if (!app.stopSignal.empty() && !app.AutoMode && !app.host.ending()) app.host.endProgram(kExitSignal);
  } catch (const std::exception& e) {
    CmdErrorLog.enabled = true;
    CmdStart.enabled = true;
    TabLokatie.enabled = true;
    CmdStart.caption = "Start";
    app.RunBusy = false;
    app.host.setBusyPointer(false);
    WriteErrorLog(app, failureText(app, "FrmComm.CmdStart.Click", e.what()));
  }
}

void FrmComm::noteOutcome(int row, int16_t nr) {
  App& app = m_app;
  const bool stopped = !app.RunBusy;  // the stop came during this location's session
  if (!stopped && !app.LocationError && LsvLokatie.cell(row, kColStatus) != "X") return;
  std::string reason = app.LocationError.reason();
  if (stopped) reason = m_stopText;
  if (reason.empty()) reason = app.lastMessage;
  noteFailedLocation(app, app.location(nr).naam, reason);
}

void FrmComm::noteNotCalled(int fromRow, int rows) {
  App& app = m_app;
  for (int k = fromRow; k <= rows && k <= LsvLokatie.rowCount(); ++k) {
    if (LsvLokatie.checked(k)) noteFailedLocation(app, app.location(k).naam, "not called: " + m_stopText);
  }
}

void FrmComm::MaskBox_KeyPress() {
  m_app.MaskTyped = true;
}

void FrmComm::txtDirmsk_LostFocus() {
  const std::string& mask = txtDirmsk.text;
  const size_t last = mask.rfind('\\');
  if (last != std::string::npos) txtFilePath.text = mask.substr(0, last + 1);
}

void FrmComm::sTimer_Tick() {
  if (SSTab1 != 2) return;
  txtTX.text = m_app.link.TxText();
  txtRX.text = m_app.link.RxText();
}

}  // namespace vz
