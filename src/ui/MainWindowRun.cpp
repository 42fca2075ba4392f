#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "base/App.h"
#include "base/ErrorLog.h"
#include "base/Language.h"
#include "collect/LineReport.h"
#include "collect/Run.h"
#include "collect/RunOutcome.h"
#include "collect/UnattendedRun.h"
#include "config/PathChecks.h"
#include "platform/Host.h"
#include "platform/LoggerLink.h"
#include "session/StopRun.h"
#include "ui/MainWindow.h"

namespace vz {

namespace {

const Text5 kNoRow{"Geen lokatie geselecteerd!", "No row selected!", "Keine Reihe vorgew\xC3\xA4hlt!",
                   "Aucune rang\xC3\xA9"
                   "e choisie!",
                   "Nessuna fila ha selezionato!"};

}  // namespace

// The window's part of a run: the row and tab on display, the pause shown, the controls
// a run holds. The rows can be rebuilt while the run waits (the Locations command); a row
// that no longer exists ends the run instead of failing it.
class MainWindow::WindowHooks : public LineWindow {
 public:
  explicit WindowHooks(MainWindow& window) : m_window(window) {}
  bool wanted(int nr) const override {
    return nr <= m_window.LsvLokatie.rowCount() && m_window.LsvLokatie.checked(nr);
  }
  void showLocation(int nr) override {
    m_window.TabLokatie_Click(nr);
    m_window.LsvLokatie.select(nr);
  }
  void leaveLocation(int nr) override {
    if (m_window.LsvLokatie.selectedRow() == nr) m_window.LsvLokatie.select(0);
  }
  void showRun() override { m_window.showRun(); }
  int displayed() const override { return m_window.ShownTab; }
  void showReport(const LocationReport& report) override { m_window.showReport(report); }
  void runStarted() override { m_window.runStarted(); }
  void runEnded(bool anyCalled) override { m_window.runEnded(anyCalled); }

 private:
  MainWindow& m_window;
};

void MainWindow::Form_Activate() {
  App& app = m_app;
  if (app.host.ending()) return;
  RestartPending = false;
  app.settings.analyse = OnOff::On;

  if (app.autoMode) {
    sTimerEnabled = false;
    WindowHooks hooks(*this);
    serveUnattended(app, hooks, allRows());
    return;
  }

  if (OfferSettingsForFolders()) return;
  sTimerEnabled = app.serviceMode;
  lblAccessTime.visible = app.serviceMode;
  txtAccesstime.visible = app.serviceMode;
}

void MainWindow::StopRun(const std::string& logText) {
  vz::StopRun(m_app, logText);
  showRun();
}

bool MainWindow::QueryUnload() {
  App& app = m_app;
  try {
    if (app.run.busy) return false;
    if (!RestartPending && !app.host.ending()) app.host.endProgram(0);
  } catch (const std::exception&) {
  }
  return true;
}

void MainWindow::CmdStart_Click() {
  App& app = m_app;
  if (app.run.busy) {
    StopRun(nlOrEn(app.settings.language, "Handmatig gestopt!", "Stopt by hand!"));
    return;
  }
  WindowHooks hooks(*this);
  Run run(app, hooks);
  const Run::End end = run.go(allRows());
  if (end == Run::End::Refused) return;
  m_inRun = false;
  if (end != Run::End::ProgramEnded) {
    TabLokatie.enabled = true;
    CmdStart.caption = "Start";
    CmdErrorLog.enabled = true;
    app.host.setBusyPointer(false);
  }
  showRun();
  // A signal stopped the run: once its location has closed, the program ends.
  if (end == Run::End::Done && !app.run.outcome.stopSignal.empty() && !app.autoMode && !app.host.ending())
    app.host.endProgram(kExitSignal);
  if (m_closeAfterRun && !app.host.ending()) {
    Unloaded = true;
    app.host.endProgram(0);
  }
}

// Every row is offered: a row ticked during the run, below the current one, is served.
std::vector<int> MainWindow::allRows() const {
  std::vector<int> rows;
  for (int i = 1; i <= LsvLokatie.rowCount(); ++i) rows.push_back(i);
  return rows;
}

void MainWindow::runStarted() {
  m_inRun = true;
  CmdErrorLog.enabled = false;
  takeRunOptions();
  SSTab1 = 0;
  txtSize.text = "0";
  // Any tab may be looked at while several lines work.
  TabLokatie.enabled = m_app.settings.linesAtOnce > 1;
}

void MainWindow::runEnded(bool anyCalled) {
  TabLokatie.enabled = true;
  if (!anyCalled && !m_app.autoMode) {
    m_app.host.messageBox(kNoRow.in(m_app.settings.language), MsgButtons::Ok);
    FocusLsvLokatie = true;
  }
}

void MainWindow::MaskBox_KeyPress() {
  m_app.maskTyped = true;
  takeRunOptions();
}

void MainWindow::txtDirmsk_LostFocus() {
  const std::string& mask = txtDirmsk.text;
  const size_t last = mask.rfind('\\');
  if (last != std::string::npos) txtFilePath.text = mask.substr(0, last + 1);
  takeRunOptions();
}

void MainWindow::sTimer_Tick() {
  if (SSTab1 != 2) return;
  txtTX.text = m_app.link.TxText();
  txtRX.text = m_app.link.RxText();
}

}  // namespace vz
