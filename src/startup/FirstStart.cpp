/*
 * Decides what start-up does when VERuzudive.ini is missing. In an automatic run it logs the
 * missing file and refuses to go on; otherwise it writes default settings and tells the operator
 * which file and folders were made, or refuses when that fails.
 */
#include "startup/FirstStart.h"

#include <string>

#include "base/App.h"
#include "base/ErrorLog.h"
#include "base/ProgramFolder.h"
#include "config/SettingsFile.h"
#include "platform/Host.h"

namespace vz {

namespace {

std::string settingsPath(const App& app) {
  return joinPath(app.programFolder, "VERuzudive.ini");
}

}  // namespace

FirstStart PrepareFirstStart(App& app) {
  if (SettingsFileExists(app)) return FirstStart::NotNeeded;
  // Unattended, made-up settings would collect into folders nobody chose.
  if (app.autoMode) {
    WriteErrorLog(app, "MainConnect.Main  " + settingsPath(app) +
                           " not found. Start veruzudive once in a window to make it, or write it after "
                           "the example in the user guide.");
    return FirstStart::Refused;
  }
  // An empty result means the defaults were written; any other text is the failure shown to the
  // operator.
  const std::string failure = WriteDefaultSettings(app);
  if (!failure.empty()) {
    app.host.messageBox("VERuzudive.ini not found, and no new one could be made:\r\n" + failure,
                        MsgButtons::Ok, MsgIcon::Error);
    return FirstStart::Refused;
  }
  // Made is what leads Main to open the settings dialog after the window, as this message
  // promises.
  app.host.messageBox("Welcome to VERuzudive. No settings were found, so these were made:\r\n\r\n" +
                          settingsPath(app) + "\r\n" + joinPath(app.programFolder, "data") +
                          "  (received files)\r\n" + joinPath(app.programFolder, "backup") +
                          "  (backups)\r\n\r\nThe system configuration opens next: check the folders and "
                          "fill in the mail server if reports are to be mailed.",
                      MsgButtons::Ok, MsgIcon::Information);
  return FirstStart::Made;
}

}  // namespace vz
