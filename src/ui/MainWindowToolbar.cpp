#include <exception>

#include "base/App.h"
#include "base/ErrorLog.h"
#include "platform/Host.h"
#include "ui/MainWindow.h"
#include "ui/WindowCommands.h"
#include "ui/WindowShell.h"

namespace vz {

namespace {

// A dialog that fails to open must not keep the command from its next step.
template <typename F>
void ignoringFailure(F&& step) {
  try {
    step();
  } catch (const std::exception&) {
  }
}

}  // namespace

void MainWindow::Toolbar1_ButtonClick(const std::string& key) {
  App& app = m_app;
  if (key == "Lokaties") {
    ignoringFailure([&] { ShowLocations(app); });
    if (app.host.ending()) return;
    if (!LaadLokatieGegevens() || app.host.ending()) return;
    SetLokatieList();
    SetTabs();
  } else if (key == "Instellingen") {
    ignoringFailure([&] { ShowSystemSettings(app); });
    if (app.host.ending()) return;
    RestartPending = true;
    ignoringFailure([&] {
      if (!QueryUnload()) return;
      Unloaded = true;
      if (app.shell) app.shell->closeMainWindow(*this);
      // Start-up replaces this window; it stays alive (retired) until the next start-up.
      if (app.restart) app.restart();
    });
  } else if (key == "Info") {
    ignoringFailure([&] { ShowAbout(app); });
  } else if (key == "Print") {
    if (SSTab1 == 0)
      PrintTab1();
    else if (SSTab1 == 1)
      PrintTab2();
  } else if (key == "Help") {
    // No help file is configured: asking for help on context 0 opens nothing.
    HelpContextID = 0;
  } else if (key == "Taal") {
    app.host.beep();
  } else if (key == "SessionLog") {
    ignoringFailure([&] { ShowSessionLogViewer(app); });
  }
}

void MainWindow::Toolbar1_ButtonMenuClick(const std::string& key) {
  App& app = m_app;
  int picture = 2;
  std::string language = "UK";
  if (key == "NL")
    picture = 1, language = "NL";
  else if (key == "DL")
    picture = 3, language = "DL";
  else if (key == "FR")
    picture = 4, language = "FR";
  else if (key == "IT")
    picture = 11, language = "IT";

  TaalPicture = picture;
  if (ToolButton* taal = Toolbar1.find("Taal")) taal->picture = picture;
  app.settings.language = language;
  InitScherm();
}

void MainWindow::PrintTab1() {
  try {
    m_app.host.setBusyPointer(false);
  } catch (const std::exception& e) {
    WriteErrorLog(m_app, failureText(m_app, "FrmComm.PrintTab1", e.what()));
  }
}

void MainWindow::PrintTab2() {
  try {
    m_app.host.setBusyPointer(false);
  } catch (const std::exception& e) {
    WriteErrorLog(m_app, failureText(m_app, "FrmComm.PrintTab2", e.what()));
  }
}

}  // namespace vz
