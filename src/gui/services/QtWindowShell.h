#pragma once

#include <QPointer>

#include <vector>

#include "startup/Main.h"

namespace vz {

struct App;
class QtHost;
class MainWindowView;
class SplashView;

// The Qt side of start-up: creates, shows and retires the splash and main window views,
// and lets the host's event processing render the main window.
class QtWindowShell : public WindowShell {
 public:
  QtWindowShell(App& app, QtHost& host);
  ~QtWindowShell() override;
  QtWindowShell(const QtWindowShell&) = delete;
  QtWindowShell& operator=(const QtWindowShell&) = delete;

  void showSplash(Splash& splash) override;
  void closeSplash(Splash& splash) override;
  void showMainWindow(MainWindow& window) override;
  void closeMainWindow(MainWindow& window) override;

  MainWindowView* mainView() const;

  // Without any display (a scheduler's run) nobody can see a window: the splash is not
  // made, and the main window carries its state and events but is never shown.
  void setWithoutScreen(bool withoutScreen) { m_withoutScreen = withoutScreen; }

 private:
  struct ShownView {
    QPointer<MainWindowView> view;
    int hook = 0;
  };

  App& m_app;
  QtHost& m_host;
  QPointer<SplashView> m_splash;
  QPointer<SplashView> m_retiredSplash;  // closed, its deletion pending
  std::vector<ShownView> m_views;
  std::vector<QPointer<MainWindowView>> m_retired;
  bool m_withoutScreen = false;
};

}  // namespace vz
