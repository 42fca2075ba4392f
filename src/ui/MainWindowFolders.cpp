/*
 * Checks the data and backup folders and, when either cannot take files, logs the reason and tells
 * the operator. The operator can then open the system settings or end the program.
 */
#include <string>

#include "base/App.h"
#include "base/ErrorLog.h"
#include "base/Language.h"
#include "platform/Host.h"
#include "ui/FolderCheck.h"
#include "ui/MainWindow.h"

namespace vz {

namespace {

constexpr Text5 kOpenSettings{"Systeem instellingen nu openen? Nee beëindigt het programma.",
                              "Open the system configuration now? No ends the program.",
                              "Systemkonfiguration jetzt öffnen? Nein beendet das Programm.",
                              "Ouvrir la configuration du système maintenant ? Non arrête le programme.",
                              "Aprire ora la configurazione di sistema? No chiude il programma."};

}  // namespace

bool MainWindow::offerSettingsForFolders() {
  App& app = m_app;
  const std::string& lang = app.settings.language;
  const std::string problems = FolderProblems(lang, app.settings.dataFolder, app.settings.backupDataFolder);
  // With both folders fine nothing is shown or logged, and false tells the caller there was
  // nothing to report.
  if (problems.empty()) return false;
  WriteErrorLogOnly(app, "FrmComm.Form_Activate  " + problems);
  // Ending here at every start would leave only a hand edit of the settings file as a way back.
  const MsgAnswer answer =
      app.host.messageBox(CannotUseText(lang) + problems + "\r\n" + kOpenSettings.in(lang), MsgButtons::YesNo,
                          MsgIcon::Exclamation);
  if (answer == MsgAnswer::Yes) {
    runToolbarCommand("Instellingen");
  } else if (mayClose()) {
    closed = true;
  }
  return true;
}

}  // namespace vz
