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
  MainWindow* window() const { return m_frm; }

  // For the tests: the widgets as they are on screen.
  QToolBar* toolbar() const { return m_toolbar; }
  QAction* toolAction(const std::string& key) const;
  QMenu* taalMenu() const { return m_taalMenu; }
  QTabBar* pageTabs() const { return m_pageTabs; }
  QTreeView* lsvLokatie() const { return m_lsvLokatie; }
  QTreeView* lsvFileList() const { return m_lsvFileList; }
  QTreeView* lsvLog() const { return m_lsvLog; }
  QTabBar* tabLokatie() const { return m_tabLokatie; }
  QPushButton* cmdStart() const { return m_cmdStart; }
  QPushButton* cmdSluiten() const { return m_cmdSluiten; }
  QPushButton* cmdErrorLog() const { return m_cmdErrorLog; }
  QGroupBox* frame3() const { return m_frame3; }
  QGroupBox* frame4() const { return m_frame4; }
  QLabel* label(const std::string& name) const;
  QLineEdit* textBox(const std::string& name) const;
  QCheckBox* chkHeelJaar() const { return m_chkHeelJaar; }
  QCheckBox* chkDef() const { return m_chkDef; }
  QComboBox* cboLocation() const { return m_cboLocation; }
  QPlainTextEdit* txtlog() const { return m_txtlog; }
  QProgressBar* pg1() const { return m_pg1; }
  QTimer* sTimer() const { return m_sTimer; }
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
  MainWindow* m_frm;
  int m_depth = 0;  // handlers of this window on the stack
  bool m_rendering = false;
  bool m_activatedOnce = false;
  bool m_deactivated = false;
  bool m_onScreen = false;

  QToolBar* m_toolbar = nullptr;
  std::map<std::string, QAction*> m_toolActions;
  std::map<std::string, int> m_shownPicture;
  QToolButton* m_taalButton = nullptr;
  QMenu* m_taalMenu = nullptr;
  std::vector<QAction*> m_toolbarItems;  // one per toolbar button of the state, in order

  QFrame* m_pagePanel = nullptr;
  QTabBar* m_pageTabs = nullptr;
  std::array<QWidget*, 4> m_pages{};
  OverviewPageView* m_overview = nullptr;

  QGroupBox* m_frame3 = nullptr;
  QTreeView* m_lsvLokatie = nullptr;
  QtListViewModel* m_lokatieModel = nullptr;
  QTabBar* m_tabLokatie = nullptr;
  std::vector<std::string> m_shownTabs;
  QGroupBox* m_frame4 = nullptr;
  QTreeView* m_lsvFileList = nullptr;
  QtListViewModel* m_fileModel = nullptr;

  QGroupBox* m_frame5 = nullptr;
  QComboBox* m_cboLocation = nullptr;
  std::array<QRadioButton*, 3> m_optLog{};
  QGroupBox* m_frame6 = nullptr;
  QPlainTextEdit* m_txtlog = nullptr;
  std::string m_shownLog;

  QGroupBox* m_frame1 = nullptr;
  QGroupBox* m_frame2 = nullptr;
  QPlainTextEdit* m_txtTX = nullptr;
  QPlainTextEdit* m_txtRX = nullptr;
  std::string m_shownTX;
  std::string m_shownRX;
  QTreeView* m_lsvLog = nullptr;
  QtListViewModel* m_logModel = nullptr;
  QPushButton* m_cmdErrorLog = nullptr;
  QCheckBox* m_chkHeelJaar = nullptr;
  QCheckBox* m_chkDef = nullptr;
  QComboBox* m_cboCom = nullptr;
  QTimer* m_sTimer = nullptr;

  QLabel* m_lblKopie = nullptr;
  QProgressBar* m_pg1 = nullptr;
  QPushButton* m_cmdStart = nullptr;
  QPushButton* m_cmdSluiten = nullptr;

  QtAnchors m_anchors;
  std::map<std::string, QLabel*> m_labels;
  std::map<std::string, QLineEdit*> m_boxes;
};

}  // namespace vz
