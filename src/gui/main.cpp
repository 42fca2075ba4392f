// The program: the real platform services, the application object, start-up, the
// event loop.
#include <QApplication>
#include <QGuiApplication>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "base/App.h"
#include "base/ErrorLog.h"
#include "base/ProgramFolder.h"
#include "collect/RunOutcome.h"
#include "delivery/CurlMailer.h"
#include "delivery/CurlUploader.h"
#include "gui/services/QtHost.h"
#include "gui/services/QtPrinter.h"
#include "gui/services/QtSignalWatch.h"
#include "gui/services/QtWindowShell.h"
#include "platform/OwnProgram.h"
#include "session/link/AsioLoggerLink.h"
#include "startup/CommandLine.h"
#include "startup/Main.h"
#include "startup/Usage.h"

namespace {

// A scheduler (cron) gives no runtime folder; Qt's notice about it would arrive as mail
// after every run. Everything else Qt says goes through as before.
QtMessageHandler g_qtDefaultHandler = nullptr;
void quietQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && message.contains(QLatin1String("XDG_RUNTIME_DIR not set"))) return;
  if (g_qtDefaultHandler) g_qtDefaultHandler(type, context, message);
}

std::string exeNameOf(const char* argv0) {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) exe = argv0 ? argv0 : "veruzudive";
  return exe.stem().string();
}

// Becomes the headless program beside this one, same process and arguments; returns only
// when that program is not there or cannot be started.
void handOverToHeadless(char** argv) {
  const std::string headless = vz::siblingProgram("veruzudive-headless");
  if (!headless.empty()) ::execv(headless.c_str(), argv);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (!args.empty() && args[0] == "--line") {
    // A line of a run over several lines is served by the headless program.
    handOverToHeadless(argv);
    std::cerr << "veruzudive: a line needs veruzudive-headless beside veruzudive" << std::endl;
    return 2;
  }
  const vz::StartDecision start = vz::decideStart(args, vz::displayEnvironmentNow());
  vz::useHomeOption(start);
  if (start.choice != vz::StartChoice::Run && start.choice != vz::StartChoice::RunOffscreen)
    return vz::answerWithoutStarting(start, std::cout, std::cerr);
  // Without a display an unattended run still goes ahead (from a scheduler on a server):
  // in the program made for it when that is installed beside this one, else offscreen here.
  if (start.choice == vz::StartChoice::RunOffscreen) {
    handOverToHeadless(argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  g_qtDefaultHandler = qInstallMessageHandler(quietQtMessages);
  QApplication qapp(argc, argv);
  QApplication::setApplicationName("VERuzudive");
  // A restart closes the main window before the next one opens; the program ends only
  // through its own end, never because no window is left.
  QApplication::setQuitOnLastWindowClosed(false);

  vz::QtHost host;
  vz::AsioLoggerLink link(host);
  vz::CurlMailer mail;
  vz::CurlUploader ftp;
  vz::QtPrinter printer;
  vz::App app(host, link);
  app.mailer = &mail;
  app.uploader = &ftp;
  app.printer = &printer;
  app.programFolder = vz::findProgramFolder(argc > 0 ? argv[0] : nullptr);
  vz::shareWithFolderGroup(app.programFolder);
  app.exeName = exeNameOf(argc > 0 ? argv[0] : nullptr);
  app.commandLine = vz::ArgumentText(start.legacyArgs);
  app.lineProgram = vz::siblingProgram("veruzudive-headless");
  // Links are opened only inside a run, so Stop also breaks off a long dial ("Canceled by hand").
  link.setCancelCheck([&app] { return !app.run.busy; });

  const bool offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
  host.setUnattended([&app, offscreen] { return offscreen && app.autoMode; },
                     [&app](const std::string& text) { vz::tellUnanswered(app, text); });

  host.setLanguage([&app] { return app.settings.language; });
  vz::QtWindowShell shell(app, host);
  shell.setWithoutScreen(start.choice == vz::StartChoice::RunOffscreen);
  app.shell = &shell;
  // From here on a stop signal closes the running location as Stop does.
  vz::QtSignalWatch signalWatch([&app, &host](const std::string& name) {
    vz::StopBySignal(app, name);
    host.changed();
  });
  // Nothing else in this process needs the event loop while an unattended run waits.
  if (signalWatch.active()) host.setQuietWaits({signalWatch.descriptor()});

  vz::Main(app);
  if (host.ending()) return host.exitCode();
  host.setEndsEventLoop(true);
  const int rc = QApplication::exec();
  return host.ending() ? host.exitCode() : rc;
}
