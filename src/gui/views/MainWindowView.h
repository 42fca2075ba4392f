#pragma once

#include <QWidget>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gui/views/QtAnchors.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabBar;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeView;

namespace vz {

struct App;
class MainWindow;
class OverviewPageView;
class QtListViewModel;

// The main window on screen. It renders the MainWindow state and forwards every user event
// to the window's handlers; after each event, and whenever the host lets events run, it
// renders again (a cheap comparison when nothing changed).
class MainWindowView : public QWidget {
  Q_OBJECT

 public:
  MainWindowView(App& app, MainWindow& window, QWidget* parent = nullptr);
  ~MainWindowView() override;

  void render();
  // Shows the window, placed as the load step says, and starts its first activation.
  // Without a screen the window is not shown (nor painted); the activation is the same.
  void showAndActivate(bool onScreen = true);
  // Cuts the view loose from its state: the window is being replaced.
  void detach();
  MainWindow* window() const { return m_window; }

  // For the tests: the widgets as they are on screen.
  QToolBar* toolbar() const { return m_toolbar; }
  QAction* toolAction(const std::string& key) const;
  QMenu* languageMenu() const { return m_languageMenu; }
  QTabBar* pageTabs() const { return m_pageTabs; }
  QTreeView* locationList() const { return m_locationList; }
  QTreeView* fileList() const { return m_fileList; }
  QTreeView* runLog() const { return m_runLog; }
  QTabBar* locationTabs() const { return m_locationTabs; }
  QPushButton* startButton() const { return m_startButton; }
  QPushButton* closeButton() const { return m_closeButton; }
  QPushButton* errorLogButton() const { return m_errorLogButton; }
  QGroupBox* locationFrame() const { return m_locationFrame; }
  QGroupBox* fileFrame() const { return m_fileFrame; }
  QLabel* label(const std::string& name) const;
  QLineEdit* textBox(const std::string& name) const;
  QCheckBox* wholeYear() const { return m_wholeYear; }
  QCheckBox* keepLoggerNames() const { return m_keepLoggerNames; }
  QComboBox* logLocation() const { return m_logLocation; }
  QPlainTextEdit* logText() const { return m_logText; }
  QProgressBar* progressBar() const { return m_progressBar; }
  QTimer* trafficTimer() const { return m_trafficTimer; }
  OverviewPageView* overview() const { return m_overview; }

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();
  void buildToolbar();
  void buildGeneralPage(QWidget* page);
  void buildLogPage(QWidget* page);
  void buildServicePage(QWidget* page);
  QTreeView* makeList(QWidget* parent);
  QLineEdit* makeBox(QWidget* parent, const std::string& name, int left, int top, int width, int height,
                     bool editable = false);
  QLabel* makeLabel(QWidget* parent, const std::string& name, const std::string& text, int left, int top,
                    int width = 0, int height = 0);

  // Calls a handler of the window, then renders. Nothing happens once detached.
  void forward(const std::function<void(MainWindow&)>& handler);
  // The same from the event loop: item views must not see their model reset while
  // they are still inside their own event handling.
  void forwardLater(std::function<void(MainWindow&)> handler);
  void forwardDoubleClicks(QTreeView* view, class ListView MainWindow::*list, void (MainWindow::*handler)());
  void activate();
  // Writes the window's place to the settings file, for the next start.
  void keepPlace();

  void renderToolbar();
  void renderPages();
  void renderList(QTreeView* view, QtListViewModel* model, const class ListView& list);
  void renderTexts();

  App& m_app;
  MainWindow* m_window;
  int m_depth = 0;  // handlers of this window on the stack
  bool m_rendering = false;
  bool m_activatedOnce = false;
  bool m_deactivated = false;
  bool m_onScreen = false;

  QToolBar* m_toolbar = nullptr;
  std::map<std::string, QAction*> m_toolActions;
  std::map<std::string, int> m_shownPicture;
  QToolButton* m_languageButton = nullptr;
  QMenu* m_languageMenu = nullptr;
  std::vector<QAction*> m_toolbarItems;  // one per toolbar button of the state, in order

  QFrame* m_pagePanel = nullptr;
  QTabBar* m_pageTabs = nullptr;
  std::array<QWidget*, 4> m_pages{};
  OverviewPageView* m_overview = nullptr;

  QGroupBox* m_locationFrame = nullptr;
  QTreeView* m_locationList = nullptr;
  QtListViewModel* m_locationModel = nullptr;
  QTabBar* m_locationTabs = nullptr;
  std::vector<std::string> m_shownTabs;
  QGroupBox* m_fileFrame = nullptr;
  QTreeView* m_fileList = nullptr;
  QtListViewModel* m_fileModel = nullptr;

  QGroupBox* m_logFrame = nullptr;
  QComboBox* m_logLocation = nullptr;
  std::array<QRadioButton*, 3> m_logChoices{};
  QGroupBox* m_logTextFrame = nullptr;
  QPlainTextEdit* m_logText = nullptr;
  std::string m_shownLog;

  QGroupBox* m_serviceFrame = nullptr;
  QGroupBox* m_countersFrame = nullptr;
  QPlainTextEdit* m_sentText = nullptr;
  QPlainTextEdit* m_receivedText = nullptr;
  std::string m_shownSent;
  std::string m_shownReceived;
  QTreeView* m_runLog = nullptr;
  QtListViewModel* m_logModel = nullptr;
  QPushButton* m_errorLogButton = nullptr;
  QCheckBox* m_wholeYear = nullptr;
  QCheckBox* m_keepLoggerNames = nullptr;
  QComboBox* m_serialPort = nullptr;
  QTimer* m_trafficTimer = nullptr;

  QLabel* m_statusLine = nullptr;
  QProgressBar* m_progressBar = nullptr;
  QPushButton* m_startButton = nullptr;
  QPushButton* m_closeButton = nullptr;

  QtAnchors m_anchors;
  std::map<std::string, QLabel*> m_labels;
  std::map<std::string, QLineEdit*> m_boxes;
};

}  // namespace vz
