#include "gui/services/QtWindowShell.h"

#include <QCoreApplication>
#include <QTimer>

#include "gui/services/QtHost.h"
#include "gui/views/MainWindowView.h"
#include "gui/views/SplashView.h"

namespace vz {

QtWindowShell::QtWindowShell(App& app, QtHost& host) : m_app(app), m_host(host) {}

QtWindowShell::~QtWindowShell() {
  // Views refer to the host and the window state: they go first, and now, not later.
  for (ShownView& v : m_views) {
    m_host.removeEventHook(v.hook);
    delete v.view.data();
  }
  for (auto& view : m_retired) delete view.data();
  delete m_splash.data();
  delete m_retiredSplash.data();
}

void QtWindowShell::showSplash(Splash& splash) {
  if (m_withoutScreen) return;
  delete m_splash.data();
  delete m_retiredSplash.data();
  m_splash = new SplashView(splash);
  // The start-up splash does not take the focus from what the operator is doing.
  m_splash->setAttribute(Qt::WA_ShowWithoutActivating);
  m_splash->show();
  // The splash must paint before the blocking start-up wait; input waits for the window.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtWindowShell::closeSplash(Splash&) {
  if (!m_splash) return;
  m_splash->hide();
  // The core's splash may be gone before the event loop deletes the view: nothing may
  // reach it any more.
  m_splash->closeTimer()->stop();
  m_splash->deleteLater();
  m_retiredSplash = m_splash;
  m_splash = nullptr;
}

void QtWindowShell::showMainWindow(MainWindow& window) {
  auto* view = new MainWindowView(m_app, window);
  ShownView shown;
  shown.view = view;
  shown.hook = m_host.addEventHook([view] { view->render(); });
  m_views.push_back(shown);
  m_host.setMainWidget(view);
  view->showAndActivate(!m_withoutScreen);
}

void QtWindowShell::closeMainWindow(MainWindow& window) {
  for (auto it = m_views.begin(); it != m_views.end(); ++it) {
    if (!it->view || it->view->window() != &window) continue;
    m_host.removeEventHook(it->hook);
    MainWindowView* view = it->view;
    view->detach();
    view->hide();
    // Its toolbar handler is still on the stack: delete it from the event loop.
    view->deleteLater();
    m_retired.push_back(view);
    m_views.erase(it);
    return;
  }
}

MainWindowView* QtWindowShell::mainView() const {
  for (auto it = m_views.rbegin(); it != m_views.rend(); ++it)
    if (it->view) return it->view;
  return nullptr;
}

}  // namespace vz
