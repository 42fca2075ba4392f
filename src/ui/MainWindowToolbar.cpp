/*
 * Dispatches toolbar commands by key and applies a language choice. Dialog steps run through
 * ignoringFailure, so an exception from one never stops the steps after it, and after each dialog
 * the host is asked whether the program is ending before the window is touched again. A language
 * choice sets the button picture and settings.language, then showTexts redraws all captions. Both
 * print handlers only reset the busy pointer, logging any exception.
 */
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

void MainWindow::runToolbarCommand(const std::string& key) {
  App& app = m_app;
  // After the Locations dialog the list and tabs are refilled only if loadLocations succeeds and
  // the program is not ending.
  if (key == "Lokaties") {
    ignoringFailure([&] { ShowLocations(app); });
    if (app.host.ending()) return;
    if (!loadLocations() || app.host.ending()) return;
    fillLocationList();
    fillLocationTabs();
  } else if (key == "Instellingen") {
    ignoringFailure([&] { ShowSystemSettings(app); });
    if (app.host.ending()) return;
    // Set before mayClose so that it does not end the program; while a run is busy mayClose
    // refuses and the window stays open.
    restartPending = true;
    ignoringFailure([&] {
      if (!mayClose()) return;
      closed = true;
      if (app.shell) app.shell->closeMainWindow(*this);
      // Start-up replaces this window; it stays alive (retired) until the next start-up.
      if (app.restart) app.restart();
    });
  } else if (key == "Info") {
    ignoringFailure([&] { ShowAbout(app); });
  } else if (key == "Print") {
    if (currentPage == 0)
      printGeneralPage();
    else if (currentPage == 1)
      printLogPage();
  } else if (key == "Help") {
    // No help file is configured: asking for help on context 0 opens nothing.
    helpContext = 0;
  } else if (key == "Taal") {
    app.host.beep();
  } else if (key == "SessionLog") {
    ignoringFailure([&] { ShowSessionLogViewer(app); });
  }
}

void MainWindow::chooseLanguage(const std::string& key) {
  App& app = m_app;
  // Any key other than NL, DL, FR or IT falls back to UK with picture 2.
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

  languageButtonPicture = picture;
  if (ToolButton* languageButton = toolbar.find("Taal")) languageButton->picture = picture;
  app.settings.language = language;
  showTexts();
}

void MainWindow::printGeneralPage() {
  try {
    m_app.host.setBusyPointer(false);
  } catch (const std::exception& e) {
    WriteErrorLog(m_app, failureText(m_app, "FrmComm.PrintTab1", e.what()));
  }
}

void MainWindow::printLogPage() {
  try {
    m_app.host.setBusyPointer(false);
  } catch (const std::exception& e) {
    WriteErrorLog(m_app, failureText(m_app, "FrmComm.PrintTab2", e.what()));
  }
}

}  // namespace vz
