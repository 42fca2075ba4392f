#pragma once

namespace vz {

struct App;
class FrmComm;
class FrmSplash;

// The windowing side of start-up: the splash shown without waiting and the main window
// shown not modal. The Qt program gives its views; tests record the calls.
class WindowShell {
 public:
  virtual ~WindowShell() = default;

  virtual void showSplash(FrmSplash& splash) = 0;
  virtual void closeSplash(FrmSplash& splash) = 0;
  // Shows the loaded main window; its activation follows from the event loop.
  virtual void showMainWindow(FrmComm& window) = 0;
  // Takes the window off the screen for good; its state object stays alive until the
  // next start-up, because the handler that closes it is still running.
  virtual void closeMainWindow(FrmComm& window) = 0;

 protected:
  WindowShell() = default;
  WindowShell(const WindowShell&) = default;
  WindowShell& operator=(const WindowShell&) = default;
};

// The start-up sequence: splash, run flags from app.commandLine, system settings, the
// one-second wait, the main window. Called again after the settings dialog.
void Main(App& app);

}  // namespace vz
