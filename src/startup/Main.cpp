#include "startup/Main.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "base/App.h"
#include "base/ErrorLog.h"
#include "config/SettingsFile.h"
#include "platform/Host.h"
#include "startup/CommandLine.h"
#include "startup/FirstStart.h"
#include "startup/Splash.h"
#include "ui/MainWindow.h"

namespace vz {

namespace {

constexpr double kSecondsPerDay = 86400.0;

// The splash stays on screen while the settings are read and for one second after;
// the wait ends early when the time of day passes midnight.
void startupWait(App& app) {
  const double start = app.host.now().secondsSinceMidnight();
  const double seconds = std::min(1.0, kSecondsPerDay - start);
  if (seconds > 0) app.host.waitBlocking(seconds);
}

void closeSplash(App& app, Splash& splash) {
  splash.closed = true;
  if (app.shell) app.shell->closeSplash(splash);
}

}  // namespace

void Main(App& app) {
  app.restart = [&app] { Main(app); };
  Splash splash;
  try {
    splash.load(app);
    if (app.shell) app.shell->showSplash(splash);

    app.autoMode = false;
    app.serviceMode = false;
    app.maskTyped = false;
    ReadCommandLine(app, app.commandLine);
  } catch (const std::exception& e) {
    WriteErrorLog(app, failureText(app, "MainConnect.Main", e.what()));
    closeSplash(app, splash);
    // Nothing is left on screen to carry the program: end it as a failed start.
    app.host.endProgram(1);
    return;
  }

  const FirstStart first = PrepareFirstStart(app);
  if (first == FirstStart::Refused) {
    closeSplash(app, splash);
    app.host.endProgram(1);
    return;
  }

  if (!readSettings(app)) {
    app.host.messageBox("VERuzudive.ini not found!", MsgButtons::Ok);
    closeSplash(app, splash);
    app.host.endProgram(1);
    return;
  }

  startupWait(app);
  closeSplash(app, splash);

  // The shell owns the window; without one there is nothing to show it on.
  if (!app.shell) return;
  MainWindow& frm = app.shell->makeMainWindow(app);
  frm.load();
  if (app.host.ending() || frm.closed) return;
  app.shell->showMainWindow(frm);
  // The same command as the toolbar's, so a save restarts the program with the new settings.
  if (first == FirstStart::Made) frm.runToolbarCommand("Instellingen");
}

}  // namespace vz
