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
    return nr <= m_window.locationList.rowCount() && m_window.locationList.checked(nr);
  }
  void showLocation(int nr) override {
    m_window.chooseLocationTab(nr);
    m_window.locationList.select(nr);
  }
  void leaveLocation(int nr) override {
    if (m_window.locationList.selectedRow() == nr) m_window.locationList.select(0);
  }
  void showRun() override { m_window.showRun(); }
  int displayed() const override { return m_window.shownLocation; }
  void showReport(const LocationReport& report) override { m_window.showReport(report); }
  void runStarted() override { m_window.runStarted(); }
  void runEnded(bool anyCalled) override { m_window.runEnded(anyCalled); }

 private:
  MainWindow& m_window;
};

void MainWindow::activate() {
  App& app = m_app;
  if (app.host.ending()) return;
  restartPending = false;
  app.settings.analyse = OnOff::On;

  if (app.autoMode) {
    trafficTimerOn = false;
    WindowHooks hooks(*this);
    serveUnattended(app, hooks, allRows());
    return;
  }

  if (offerSettingsForFolders()) return;
  trafficTimerOn = app.serviceMode;
  accessTimeLabel.visible = app.serviceMode;
  accessTime.visible = app.serviceMode;
}

void MainWindow::stopRun(const std::string& connectionLogLine) {
  vz::StopRun(m_app, connectionLogLine);
  showRun();
}

bool MainWindow::mayClose() {
  App& app = m_app;
  try {
    if (app.run.busy) return false;
    if (!restartPending && !app.host.ending()) app.host.endProgram(0);
  } catch (const std::exception&) {
  }
  return true;
}

void MainWindow::startOrStop() {
  App& app = m_app;
  if (app.run.busy) {
    stopRun(nlOrEn(app.settings.language, "Handmatig gestopt!", "Stopt by hand!"));
    return;
  }
  WindowHooks hooks(*this);
  Run run(app, hooks);
  const Run::End end = run.go(allRows());
  if (end == Run::End::Refused) return;
  m_inRun = false;
  if (end != Run::End::ProgramEnded) {
    locationTabs.enabled = true;
    startButton.caption = "Start";
    errorLogButton.enabled = true;
    app.host.setBusyPointer(false);
  }
  showRun();
  // A signal stopped the run: once its location has closed, the program ends.
  if (end == Run::End::Done && !app.run.outcome.stopSignal.empty() && !app.autoMode && !app.host.ending())
    app.host.endProgram(kExitSignal);
  if (m_closeAfterRun && !app.host.ending()) {
    closed = true;
    app.host.endProgram(0);
  }
}

// Every row is offered: a row ticked during the run, below the current one, is served.
std::vector<int> MainWindow::allRows() const {
  std::vector<int> rows;
  for (int i = 1; i <= locationList.rowCount(); ++i) rows.push_back(i);
  return rows;
}

void MainWindow::runStarted() {
  m_inRun = true;
  errorLogButton.enabled = false;
  takeRunOptions();
  currentPage = 0;
  fileSize.text = "0";
  // Any tab may be looked at while several lines work.
  locationTabs.enabled = m_app.settings.linesAtOnce > 1;
}

void MainWindow::runEnded(bool anyCalled) {
  locationTabs.enabled = true;
  if (!anyCalled && !m_app.autoMode) {
    m_app.host.messageBox(kNoRow.in(m_app.settings.language), MsgButtons::Ok);
    focusLocationList = true;
  }
}

void MainWindow::noteMaskTyped() {
  m_app.maskTyped = true;
  takeRunOptions();
}

void MainWindow::takePathFromMask() {
  const std::string& mask = fileMask.text;
  const size_t last = mask.rfind('\\');
  if (last != std::string::npos) filePath.text = mask.substr(0, last + 1);
  takeRunOptions();
}

void MainWindow::showTraffic() {
  if (currentPage != 2) return;
  sentText.text = m_app.link.lastSentFrame();
  receivedText.text = m_app.link.lastReceivedFrame();
}

}  // namespace vz
