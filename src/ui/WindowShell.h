#pragma once

#include <memory>

namespace vz {

struct App;
class MainWindow;
class Splash;

// The windowing side of start-up: the splash shown without waiting and the main window
// shown not modal. The Qt program gives its views; tests record the calls. The shell
// owns the main window's state.
class WindowShell {
 public:
  virtual ~WindowShell();

  virtual void showSplash(Splash& splash) = 0;
  virtual void closeSplash(Splash& splash) = 0;
  // Shows the loaded main window; its activation follows from the event loop.
  virtual void showMainWindow(MainWindow& window) = 0;
  // Takes the window off the screen for good; its state object stays alive until the
  // next start-up, because the handler that closes it is still running.
  virtual void closeMainWindow(MainWindow& window) = 0;

  // The main window start-up made last; nullptr before the first.
  MainWindow* mainWindow() const { return m_window.get(); }
  MainWindow* retiredMainWindow() const { return m_retired.get(); }
  // A new main window. The one it replaces is kept until the next call: the handler
  // that closed it may still be running.
  MainWindow& makeMainWindow(App& app);

 protected:
  WindowShell();

 private:
  std::unique_ptr<MainWindow> m_window;
  std::unique_ptr<MainWindow> m_retired;
};

}  // namespace vz
