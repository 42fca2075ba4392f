// Start-up and restart with the real Qt host and views.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <filesystem>
#include <string>
#include <vector>

#include "base/App.h"
#include "gui/services/QtHost.h"
#include "gui/services/QtWindowShell.h"
#include "gui/views/MainWindowView.h"
#include "gui/views/SplashView.h"
#include "startup/Main.h"
#include "support/ConfigFiles.h"
#include "support/NullLink.h"
#include "ui/MainWindow.h"

namespace vz::test {
namespace {

// Answers every modal window that opens: records its class and closes it.
class ModalCloser {
 public:
  // Polls every 20 ms. A modal window runs its own event loop, and this timer still fires inside
  // it, which lets the test answer dialogs that block Main or a triggered action.
  ModalCloser() {
    m_timer.setInterval(20);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      if (QWidget* w = QApplication::activeModalWidget()) {
        // className includes the namespace, so expectations read like "vz::SettingsDialogView".
        seen.push_back(w->metaObject()->className());
        // A Space key press is used for windows that must close on a key, such as the splash.
        if (closeWithKey)
          QTest::keyClick(w, Qt::Key_Space);
        else
          w->close();
      }
    });
    m_timer.start();
  }
  std::vector<std::string> seen;
  bool closeWithKey = false;

 private:
  QTimer m_timer;
};

// Records the class of every widget that is shown.
class ShowRecorder : public QObject {
 public:
  // The filter is application-wide, and the destructor removes it so no later event reaches a
  // destroyed recorder.
  ShowRecorder() { qApp->installEventFilter(this); }
  ~ShowRecorder() override { qApp->removeEventFilter(this); }
  std::vector<std::string> shown;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only Show events of top-level windows are counted. Returning false lets every event carry on
    // to its target.
    if (event->type() == QEvent::Show && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow())
      shown.push_back(watched->metaObject()->className());
    return false;
  }
};

class QtStartup : public testing::Test {
 protected:
  QtStartup() {
    // Two locations are written, which is why the settings test later expects two rows in the
    // location list.
    folder.write({{"North", "N1"}, {"South", "S2"}});
    app.programFolder = folder.dir.path();
    app.shell = &shell;
    // Attended, so message boxes and dialogs open as real modal windows.
    host.setUnattended([] { return false; }, {});
  }
  // `shell` is declared after `app` and is destroyed first, so the pointer is cleared before `app`
  // could be left holding it.
  ~QtStartup() override { app.shell = nullptr; }

  ProgramFolder folder;
  QtHost host;
  NullLink link;
  App app{host, link};
  QtWindowShell shell{app, host};
};

TEST_F(QtStartup, MainShowsTheWindowAndItsFirstActivationRunsFromTheEventLoop) {
  // Main returns with the window shown. The first activation runs later from the event loop, which
  // the qWait below lets through.
  Main(app);
  MainWindowView* view = shell.mainView();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->isVisible());
  EXPECT_EQ(view->window(), shell.mainWindow());
  EXPECT_FALSE((*shell.mainWindow()).trafficTimerOn);
  (*shell.mainWindow()).accessTimeLabel.visible = true;  // activation decides this
  QTest::qWait(50);
  EXPECT_FALSE((*shell.mainWindow()).accessTimeLabel.visible);
  EXPECT_EQ(app.settings.analyse.text(), "1");  // forced by the activation
  EXPECT_FALSE(host.ending());
}

TEST_F(QtStartup, WithoutAScreenNothingIsShownYetTheFirstActivationStillRuns) {
  {
    // The first Main, with a screen, shows the splash and then the main window, in that order.
    ShowRecorder withScreen;
    Main(app);
    EXPECT_EQ(withScreen.shown, (std::vector<std::string>{"vz::SplashView", "vz::MainWindowView"}));
  }
  QtWindowShell unseen{app, host};
  unseen.setWithoutScreen(true);
  // The second shell replaces app.shell, which the fixture destructor clears again.
  app.shell = &unseen;
  ShowRecorder withoutScreen;
  Main(app);
  MainWindowView* view = unseen.mainView();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->isVisible());
  (*unseen.mainWindow()).accessTimeLabel.visible = true;  // activation decides this
  QTest::qWait(50);
  EXPECT_FALSE((*unseen.mainWindow()).accessTimeLabel.visible);
  EXPECT_TRUE(withoutScreen.shown.empty());
  EXPECT_FALSE(host.ending());
}

TEST_F(QtStartup, SettingsCommandReplacesTheWindowAndTheOldViewGoesAway) {
  Main(app);
  QTest::qWait(30);
  // QPointer turns null once the old view is deleted, which the check after the wait relies on.
  QPointer<MainWindowView> old = shell.mainView();
  MainWindow* oldState = shell.mainWindow();
  ModalCloser closer;
  // Trigger runs synchronously: the closer shuts the modal settings dialog, and the window is then
  // rebuilt with a new state object and view.
  old->toolAction("Instellingen")->trigger();

  MainWindowView* fresh = shell.mainView();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, old.data());
  EXPECT_NE(shell.mainWindow(), oldState);
  EXPECT_TRUE(fresh->isVisible());
  EXPECT_EQ(closer.seen, (std::vector<std::string>{"vz::SettingsDialogView"}));
  QTest::qWait(50);
  // The old view is deleted only after control returns to the event loop.
  EXPECT_TRUE(old.isNull());  // deleted once its handler had returned
  EXPECT_FALSE(host.ending());
  EXPECT_EQ(fresh->locationList()->model()->rowCount(), 2);
}

TEST_F(QtStartup, AFirstStartLeadsToTheSystemConfigurationInTheRealWindow) {
  // Without both ini files the start counts as a first start: two message boxes, then the settings
  // dialog. After that the ini exists, the location list is empty and the data folder is set to
  // the program folder's data folder.
  std::filesystem::remove(folder.dir.file("VERuzudive.ini"));
  std::filesystem::remove(folder.dir.file("DODuveda.ini"));
  ModalCloser closer;
  Main(app);

  EXPECT_EQ(closer.seen, (std::vector<std::string>{"QMessageBox", "QMessageBox", "vz::SettingsDialogView"}));
  EXPECT_TRUE(folder.dir.exists("VERuzudive.ini"));
  MainWindowView* view = shell.mainView();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->isVisible());
  EXPECT_EQ(view->locationList()->model()->rowCount(), 0);
  EXPECT_EQ(app.settings.dataFolder, folder.data());
  EXPECT_FALSE(host.ending());
}

TEST_F(QtStartup, AboutShowsTheSplashModallyAndAKeyClosesIt) {
  Main(app);
  QTest::qWait(30);
  ModalCloser closer;
  // The splash closes on a key, so the closer presses Space instead of calling close().
  closer.closeWithKey = true;
  (*shell.mainWindow()).accessTimeLabel.visible = true;
  shell.mainView()->toolAction("Info")->trigger();
  EXPECT_EQ(closer.seen, (std::vector<std::string>{"vz::SplashView"}));
  // Coming back from the dialog activates the main window again.
  QTest::qWait(50);
  EXPECT_FALSE((*shell.mainWindow()).accessTimeLabel.visible);
}

TEST_F(QtStartup, CloseButtonEndsTheProgramAndClosesTheWindow) {
  Main(app);
  QTest::qWait(30);
  MainWindowView* view = shell.mainView();
  // The close button ends the program with exit code 0 and hides the main window.
  QTest::mouseClick(view->closeButton(), Qt::LeftButton);
  EXPECT_TRUE(host.ending());
  EXPECT_EQ(host.exitCode(), 0);
  EXPECT_FALSE(view->isVisible());
}

}  // namespace
}  // namespace vz::test
