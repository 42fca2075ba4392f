#pragma once

#include <QPointer>

#include <vector>

#include "startup/Main.h"

namespace vz {

struct App;
class QtHost;
class FrmCommView;
class FrmSplashView;

// The Qt side of start-up: creates, shows and retires the splash and main window views,
// and lets the host's event processing render the main window.
class QtWindowShell : public WindowShell {
 public:
  QtWindowShell(App& app, QtHost& host);
  ~QtWindowShell() override;
  QtWindowShell(const QtWindowShell&) = delete;
  QtWindowShell& operator=(const QtWindowShell&) = delete;

  void showSplash(FrmSplash& splash) override;
  void closeSplash(FrmSplash& splash) override;
  void showMainWindow(FrmComm& window) override;
  void closeMainWindow(FrmComm& window) override;

  FrmCommView* mainView() const;

  // Without any display (a scheduler's run) nobody can see a window: the splash is not
  // made, and the main window carries its state and events but is never shown.
  void setWithoutScreen(bool withoutScreen) { m_withoutScreen = withoutScreen; }

 private:
  struct ShownView {
    QPointer<FrmCommView> view;
    int hook = 0;
  };

  App& m_app;
  QtHost& m_host;
  QPointer<FrmSplashView> m_splash;
  QPointer<FrmSplashView> m_retiredSplash;  // closed, its deletion pending
  std::vector<ShownView> m_views;
  std::vector<QPointer<FrmCommView>> m_retired;
  bool m_withoutScreen = false;
};

}  // namespace vz
