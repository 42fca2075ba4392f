// The program for unattended runs on a machine without a display, and for the line processes
// of a run over several lines: the same core as the window program, started without Qt, its
// waits asleep in poll(). The window program hands both over to it.
#include <iostream>
#include <string>
#include <vector>

#include "base/App.h"
#include "base/ErrorLog.h"
#include "base/ProgramFolder.h"
#include "collect/RunOutcome.h"
#include "collect/UnattendedRun.h"
#include "delivery/CurlMailer.h"
#include "delivery/CurlUploader.h"
#include "headless/LineMain.h"
#include "platform/PollHost.h"
#include "platform/SignalPipe.h"
#include "session/link/AsioLoggerLink.h"
#include "startup/CommandLine.h"
#include "startup/Main.h"
#include "startup/Usage.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (!args.empty() && args[0] == "--line") return vz::lineMain(argc > 0 ? argv[0] : nullptr, args);
  // Decided as without a display: only an automatic run starts here.
  const vz::StartDecision start = vz::decideStart(args, vz::DisplayEnvironment{});
  vz::useHomeOption(start);
  if (start.choice == vz::StartChoice::NoDisplay &&
      vz::decideStart(args, vz::displayEnvironmentNow()).choice == vz::StartChoice::Run) {
    // There is a display, but this program has no window to show on it.
    std::cerr << "veruzudive: this program has no window and runs only unattended (A); the window is "
                 "the program veruzudive (on Debian: the package veruzudive).\n";
    return 1;
  }
  if (start.choice != vz::StartChoice::RunOffscreen)
    return vz::answerWithoutStarting(start, std::cout, std::cerr);

  vz::PollHost host;
  vz::AsioLoggerLink link(host);
  vz::CurlMailer mail;
  vz::CurlUploader ftp;
  vz::App app(host, link);
  host.setSink([&app](const std::string& text) { vz::tellUnanswered(app, text); });
  app.mailer = &mail;
  app.uploader = &ftp;
  app.programFolder = vz::findProgramFolder(argc > 0 ? argv[0] : nullptr);
  vz::shareWithFolderGroup(app.programFolder);
  app.commandLine = vz::ArgumentText(start.legacyArgs);
  // Links are opened only inside a run, so a stop signal also breaks off a long dial.
  link.setCancelCheck([&app] { return !app.run.busy; });

  // From here on a stop signal closes the running location as Stop does.
  vz::SignalPipe stopSignals;
  if (stopSignals.active())
    host.addEventSource(stopSignals.descriptor(), [&app, &stopSignals] {
      for (const std::string& name : stopSignals.take()) vz::StopBySignal(app, name);
      return true;
    });

  // Without a shell, start-up reads the settings and shows nothing; the run needs no window.
  vz::Main(app);
  if (!host.ending()) vz::serveUnattended(app);
  return host.exitCode();
}
