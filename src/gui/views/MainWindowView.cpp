/*
 * Qt window for the MainWindow state. The constructor builds the toolbar, a tabbed page area,
 * status line, progress bar and Start and Close buttons, then renders. User actions reach the
 * state through forward, which runs one MainWindow handler and then render, so the widgets show
 * the state as the handler left it. render copies the state back onto the widgets, mostly through
 * render::show, which sets only what differs; m_rendering keeps signals raised during that copy
 * from being forwarded, and m_depth counts running handlers so reactivation is not nested in one.
 * After detach, forward and render do nothing. The window's place is saved to settings and
 * restored in showAndActivate.
 */
#include "gui/views/MainWindowView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <optional>
#include <sstream>

#include "base/App.h"
#include "config/SettingsFile.h"
#include "gui/views/ControlRendering.h"
#include "gui/views/OverviewPageView.h"
#include "gui/views/QtListViewModel.h"
#include "gui/views/QtTwips.h"
#include "platform/Host.h"
#include "ui/MainWindow.h"

namespace vz {

namespace {

// Base window size in twips. resizeEvent measures growth against it, and it is also the minimum
// size.
constexpr int kWindowWidth = 10380;
constexpr int kWindowHeight = 7980;
constexpr int kToolbarHeight = 420;
constexpr int kPageBarHeight = 360;
// Milliseconds between showTraffic calls while the state asks for the timer.
constexpr int kServiceTimerMs = 25;

// Picture numbers of the toolbar's picture list.
QIcon pictureIcon(int picture) {
  // Indexed by picture number. Numbers 0, 9 and anything outside the table give an empty QIcon.
  static const char* const names[] = {nullptr,      "flag_nl",   "flag_uk", "flag_dl", "flag_fr",
                                      "settings",   "locations", "print",   "help",    nullptr,
                                      "sessionlog", "flag_it",   "about"};
  if (picture <= 0 || picture >= static_cast<int>(std::size(names)) || !names[picture]) return {};
  return QIcon(QString(":/icons/%1.png").arg(names[picture]));
}

// shown caches the last text set, so an unchanged text leaves the scroll position and selection
// alone. showEnd scrolls to the bottom after a change.
void renderPlain(QPlainTextEdit* e, std::string& shown, const std::string& text, bool showEnd) {
  if (shown == text) return;
  shown = text;
  e->setPlainText(qs(text));
  if (showEnd) e->verticalScrollBar()->setValue(e->verticalScrollBar()->maximum());
}

}  // namespace

MainWindowView::MainWindowView(App& app, MainWindow& window, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::CustomizeWindowHint),
      m_app(app),
      m_window(&window) {
  vzInitIcons();
  // Closing only hides the window, and its lifetime is left to its owner.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowIcon(QIcon(":/icons/veruzudive.png"));
  setFont(windowFont());
  // The original size is the smallest; a larger window gives its lists and pages the room.
  setMinimumSize(px(kWindowWidth), px(kWindowHeight));
  resize(px(kWindowWidth), px(kWindowHeight));
  // build reads the toolbar and overview state from m_window, so it runs before the first render.
  build();
  render();
}

MainWindowView::~MainWindowView() = default;

// ---- building ---------------------------------------------------------------

QLabel* MainWindowView::makeLabel(QWidget* parent, const std::string& name, const std::string& text, int left,
                                  int top, int width, int height) {
  auto* l = new QLabel(qs(text), parent);
  if (width > 0)
    placeTw(l, left, top, width, height > 0 ? height : 195);
  else {
    l->adjustSize();
    l->move(px(left), px(top));
  }
  if (!name.empty()) m_labels[name] = l;
  return l;
}

QLineEdit* MainWindowView::makeBox(QWidget* parent, const std::string& name, int left, int top, int width,
                                   int height, bool editable) {
  auto* e = new QLineEdit(parent);
  placeTw(e, left, top, width, height);
  e->setReadOnly(!editable);
  makeYellow(e);
  m_boxes[name] = e;
  return e;
}

QTreeView* MainWindowView::makeList(QWidget* parent) {
  auto* view = new QTreeView(parent);
  view->setRootIsDecorated(false);
  view->setItemsExpandable(false);
  view->setUniformRowHeights(true);
  view->setAllColumnsShowFocus(true);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->header()->setStretchLastSection(false);
  view->header()->setSectionsMovable(false);
  // A minimum section size of 0 lets a column be narrowed to any width.
  view->header()->setMinimumSectionSize(0);
  return view;
}

void MainWindowView::build() {
  buildToolbar();

  // The tabbed control: its page bar, the raised panel, three pages over the whole area.
  auto* pageArea = new QWidget(this);
  placeTw(pageArea, 60, 450, 10275, 6975);
  m_anchors.add(pageArea, {0, 0, 1, 1});
  m_pagePanel = new QFrame(pageArea);
  m_pagePanel->setFrameShape(QFrame::StyledPanel);
  m_pagePanel->setFrameShadow(QFrame::Raised);
  // The panel starts below the 360-twip page bar and is 6975 - 360 = 6615 twips tall.
  m_pagePanel->setGeometry(0, px(kPageBarHeight), px(10275), px(6975 - kPageBarHeight));
  m_anchors.add(m_pagePanel, {0, 0, 1, 1});
  for (auto& page : m_pages) {
    page = new QWidget(pageArea);
    // Each page covers the whole area, bar strip included.
    page->setGeometry(0, 0, px(10275), px(6975));
    m_anchors.add(page, {0, 0, 1, 1});
  }
  m_pageTabs = new QTabBar(pageArea);
  m_pageTabs->setExpanding(false);
  m_pageTabs->setDrawBase(false);
  for (size_t i = 0; i < m_pages.size(); ++i) m_pageTabs->addTab(QString());
  // setCurrentIndex in renderPages emits currentChanged; m_rendering drops that echo. Index -1
  // appears when the bar has no tabs.
  connect(m_pageTabs, &QTabBar::currentChanged, this, [this](int index) {
    if (m_rendering || !m_window || index < 0) return;
    forward([index](MainWindow& f) { f.choosePage(index); });
  });

  buildGeneralPage(m_pages[0]);
  buildLogPage(m_pages[1]);
  buildServicePage(m_pages[2]);
  // Overview handlers are deferred through forwardLater, so they run on a later event-loop turn
  // rather than inside the overview's own signal.
  m_overview = new OverviewPageView(
      m_window->overview, m_pages[3],
      [this](std::function<void(MainWindow&)> handler) { forwardLater(std::move(handler)); });
  m_overview->anchor(m_anchors);
  // The pages cover the bar's strip, so the bar is raised to stay on top of them.
  m_pageTabs->raise();

  m_statusLine = makeLabel(this, "statusLine", "*", 60, 7500, 7575, 315);
  m_statusLine->setFont(windowFont(true));
  // The status line and progress bar start hidden, and render shows them when the state says so.
  m_statusLine->hide();
  m_progressBar = new QProgressBar(this);
  placeTw(m_progressBar, 60, 7770, 7575, 195);
  m_progressBar->setTextVisible(false);
  m_progressBar->hide();
  m_anchors.add(m_statusLine, {0, 1, 1, 0});
  m_anchors.add(m_progressBar, {0, 1, 1, 0});
  m_startButton = new QPushButton(this);
  placeTw(m_startButton, 8220, 7500, 1035, 465);
  connect(m_startButton, &QPushButton::clicked, this,
          [this] { forward([](MainWindow& f) { f.startOrStop(); }); });
  m_closeButton = new QPushButton(this);
  placeTw(m_closeButton, 9300, 7500, 1035, 465);
  m_anchors.add(m_startButton, {1, 1, 0, 0});
  m_anchors.add(m_closeButton, {1, 1, 0, 0});
  connect(m_closeButton, &QPushButton::clicked, this, [this] {
    // The place is saved before the handler runs, while the window is still attached and shown.
    keepPlace();
    forward([](MainWindow& f) { f.close(); });
  });

  // render starts and stops this timer to match trafficTimerOn.
  m_trafficTimer = new QTimer(this);
  m_trafficTimer->setInterval(kServiceTimerMs);
  connect(m_trafficTimer, &QTimer::timeout, this,
          [this] { forward([](MainWindow& f) { f.showTraffic(); }); });
}

void MainWindowView::buildToolbar() {
  m_toolbar = new QToolBar(this);
  m_toolbar->setGeometry(0, 0, px(kWindowWidth), px(kToolbarHeight));
  m_anchors.add(m_toolbar, {0, 0, 1, 0});
  m_toolbar->setMovable(false);
  m_toolbar->setFloatable(false);
  m_toolbar->setIconSize(QSize(px(330), px(330)));
  m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);

  // Items are made in the order of toolbar.buttons, and m_toolbarItems keeps that order so
  // renderToolbar can pair them by index.
  for (const ToolButton& b : m_window->toolbar.buttons) {
    QAction* action = nullptr;
    if (b.separator) {
      action = m_toolbar->addSeparator();
    } else if (b.placeholder) {
      auto* gap = new QWidget(m_toolbar);
      gap->setFixedWidth(2);
      action = m_toolbar->addWidget(gap);
    } else if (!b.menu.empty()) {
      // A button with a menu becomes a split tool button: menu entries choose a language, and the
      // main part runs the button's key command.
      m_languageButton = new QToolButton(m_toolbar);
      m_languageButton->setPopupMode(QToolButton::MenuButtonPopup);
      m_languageMenu = new QMenu(m_languageButton);
      for (const std::string& entry : b.menu) {
        QAction* item = m_languageMenu->addAction(qs(entry));
        static const std::map<std::string, int> flags = {
            {"NL", 1}, {"UK", 2}, {"DL", 3}, {"FR", 4}, {"IT", 11}};
        // Entries with a flag in this map get its picture, and other entries stay without an icon.
        if (auto f = flags.find(entry); f != flags.end()) item->setIcon(pictureIcon(f->second));
        connect(item, &QAction::triggered, this,
                [this, entry] { forward([entry](MainWindow& f) { f.chooseLanguage(entry); }); });
      }
      m_languageButton->setMenu(m_languageMenu);
      const std::string key = b.key;
      connect(m_languageButton, &QToolButton::clicked, this,
              [this, key] { forward([key](MainWindow& f) { f.runToolbarCommand(key); }); });
      action = m_toolbar->addWidget(m_languageButton);
    } else {
      action = m_toolbar->addAction(QString());
      const std::string key = b.key;
      connect(action, &QAction::triggered, this,
              [this, key] { forward([key](MainWindow& f) { f.runToolbarCommand(key); }); });
    }
    // Buttons without a key are kept only by position.
    if (!b.key.empty()) m_toolActions[b.key] = action;
    m_toolbarItems.push_back(action);
  }
}

// ---- events -------------------------------------------------------------------

void MainWindowView::forward(const std::function<void(MainWindow&)>& handler) {
  // Handlers are dropped once detached or when the host is ending. m_depth rises around the
  // handler so event() knows one is running, and render follows so the widgets show the result.
  if (!m_window || m_app.host.ending()) return;
  ++m_depth;
  handler(*m_window);
  --m_depth;
  render();
}

void MainWindowView::forwardLater(std::function<void(MainWindow&)> handler) {
  // With this as context, the queued call is dropped if the view is destroyed before the event
  // loop reaches it.
  QTimer::singleShot(0, this, [this, handler = std::move(handler)] { forward(handler); });
}

void MainWindowView::activate() {
  m_activatedOnce = true;
  m_deactivated = false;
  forward([](MainWindow& f) { f.activate(); });
}

namespace {

// "left top width height", " max" after it when maximised.
struct WindowPlace {
  QRect rect;
  bool maximised = false;
};

// "100 50 800 600 max" gives a 800 by 600 rectangle at 100,50, maximised. A zero or negative size,
// or fewer than four numbers, gives nullopt; any word other than "max" after the numbers means not
// maximised.
std::optional<WindowPlace> parsePlace(const std::string& text) {
  std::istringstream in(text);
  int left = 0, top = 0, width = 0, height = 0;
  if (!(in >> left >> top >> width >> height) || width <= 0 || height <= 0) return std::nullopt;
  std::string rest;
  in >> rest;
  return WindowPlace{QRect(left, top, width, height), rest == "max"};
}

// A place on a screen that is there now: a screen taken away since must not hide the window.
bool onSomeScreen(const QRect& rect) {
  // Any overlap with one screen's available area is enough.
  for (const QScreen* screen : QGuiApplication::screens())
    if (screen->availableGeometry().intersects(rect)) return true;
  return false;
}

}  // namespace

void MainWindowView::showAndActivate(bool onScreen) {
  const std::optional<WindowPlace> place = parsePlace(m_app.settings.windowPlace);
  if (place && onSomeScreen(place->rect)) {
    // A saved size below the minimum is grown to the minimum.
    resize(place->rect.size().expandedTo(minimumSize()));
    move(place->rect.topLeft());
  } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // Centred, 100 twips above the middle.
    const QRect area = screen->availableGeometry();
    // On a 1920 by 1080 area at 0,0 with a 700 by 540 window: x = 610, y = 270 - px(100).
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2 - px(100));
  }
  render();
  // When not on screen the window stays hidden, and keepPlace saves nothing for it.
  m_onScreen = onScreen;
  if (onScreen && place && place->maximised)
    showMaximized();
  else if (onScreen)
    show();
  // The offscreen platform has no real windows to raise or focus.
  if (onScreen && QGuiApplication::platformName() != QLatin1String("offscreen")) {
    raise();
    activateWindow();
  }
  // The first activation comes from the event loop, after start-up has returned, so
  // that an automatic run does not run inside the start-up sequence.
  QTimer::singleShot(0, this, [this] {
    if (!m_activatedOnce) activate();
  });
}

void MainWindowView::keepPlace() {
  if (!m_onScreen) return;
  // The frame's corner, as move() takes it, and the inner size, as resize() takes it.
  const QPoint frame = geometry().topLeft() - pos();
  // When maximised the normal geometry is saved, so a restore gets back the un-maximised size.
  const QRect inner = isMaximized() ? normalGeometry() : geometry();
  const QPoint corner = inner.topLeft() - frame;
  std::string text = std::to_string(corner.x()) + " " + std::to_string(corner.y()) + " " +
                     std::to_string(inner.width()) + " " + std::to_string(inner.height());
  if (isMaximized()) text += " max";
  WriteWindowPlace(m_app, text);
}

void MainWindowView::detach() {
  // The place is saved while still attached, and the timer is stopped so no showTraffic call runs
  // afterwards.
  if (m_window) keepPlace();
  m_window = nullptr;
  m_trafficTimer->stop();
}

bool MainWindowView::event(QEvent* e) {
  if (e->type() == QEvent::WindowDeactivate) {
    // Only another window of this program (a dialog, the viewer) makes the return an
    // activation; switching to another application and back does not.
    QWidget* next = QApplication::activeWindow();
    // activeWindow is null when another application takes the focus, so m_deactivated stays false.
    if (next && next != this) m_deactivated = true;
  } else if (e->type() == QEvent::WindowActivate) {
    // Coming back to the window (after a dialog) activates it again; while one of its
    // own handlers runs (a run, a message box) it does not.
    if (m_activatedOnce && m_deactivated && m_depth == 0 && m_window && !m_app.host.ending()) {
      m_deactivated = false;
      QTimer::singleShot(0, this, [this] {
        // Checked again when the call runs, since a handler may have started in between.
        if (m_depth == 0) activate();
      });
    }
  }
  return QWidget::event(e);
}

void MainWindowView::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // At the base size the growth is zero, and every anchored widget sits at its built place.
  m_anchors.follow(size() - QSize(px(kWindowWidth), px(kWindowHeight)));
}

void MainWindowView::closeEvent(QCloseEvent* e) {
  // Detached, or the program is ending: the close goes ahead without asking the state.
  if (!m_window || m_app.host.ending()) {
    if (m_window) keepPlace();
    e->accept();
    return;
  }
  bool mayClose = true;
  // The question goes through forward, so the state may also change and is rendered.
  forward([&mayClose](MainWindow& f) { mayClose = f.mayClose(); });
  if (!mayClose) {
    e->ignore();
    return;
  }
  e->accept();
  keepPlace();
  // Closing the window ends the program unless a restart is pending or the end is already under
  // way.
  if (m_window && !m_window->restartPending && !m_app.host.ending()) m_app.host.endProgram(0);
}

bool MainWindowView::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::FocusOut && watched == m_boxes["fileMask"]) {
    forward([](MainWindow& f) { f.takePathFromMask(); });
  } else if (e->type() == QEvent::MouseButtonRelease) {
    if (auto* caption = qobject_cast<QLabel*>(watched)) {
      // A click on a checkbox's caption label clicks that box, matching the separate caption
      // labels set in renderTexts.
      if (auto* box = qobject_cast<QCheckBox*>(caption->buddy()); box && box->isEnabled()) box->click();
    }
  }
  return QWidget::eventFilter(watched, e);
}

// ---- rendering -------------------------------------------------------------------

QAction* MainWindowView::toolAction(const std::string& key) const {
  // Unknown keys or names give nullptr.
  auto it = m_toolActions.find(key);
  return it == m_toolActions.end() ? nullptr : it->second;
}

QLabel* MainWindowView::label(const std::string& name) const {
  auto it = m_labels.find(name);
  return it == m_labels.end() ? nullptr : it->second;
}

QLineEdit* MainWindowView::textBox(const std::string& name) const {
  auto it = m_boxes.find(name);
  return it == m_boxes.end() ? nullptr : it->second;
}

void MainWindowView::render() {
  // m_rendering guards against re-entry from signals raised while widgets are updated.
  if (!m_window || m_rendering) return;
  m_rendering = true;
  // The state is asked to show the run before it is copied.
  m_window->showRun();
  const QString caption = qs(m_window->title);
  if (windowTitle() != caption) setWindowTitle(caption);
  renderToolbar();
  renderPages();
  renderList(m_locationList, m_locationModel, m_window->locationList);
  renderList(m_fileList, m_fileModel, m_window->fileList);
  renderList(m_runLog, m_logModel, m_window->runLog);
  renderTexts();
  if (m_window->focusLocationList) {
    // The focus request is taken once and then cleared in the state.
    m_window->focusLocationList = false;
    m_locationList->setFocus();
  }
  if (m_window->trafficTimerOn != m_trafficTimer->isActive()) {
    if (m_window->trafficTimerOn)
      m_trafficTimer->start();
    else
      m_trafficTimer->stop();
  }
  m_rendering = false;
  // The window is hidden only after rendering, once the state says it is closed.
  if (m_window->closed && isVisible()) hide();
}

void MainWindowView::renderToolbar() {
  const Toolbar& bar = m_window->toolbar;
  // Buttons and items are paired by index, stopping at the shorter list.
  for (size_t i = 0; i < bar.buttons.size() && i < m_toolbarItems.size(); ++i) {
    const ToolButton& b = bar.buttons[i];
    QAction* a = m_toolbarItems[i];
    if (a->isVisible() != b.visible) a->setVisible(b.visible);
    if (b.separator || b.placeholder) continue;
    const bool enabled = bar.enabled && b.enabled;
    const QString tip = qs(b.toolTip);
    // The language button's enabled state and tip go on the tool button itself, not on the action
    // that holds it.
    if (&b == m_window->toolbar.find("Taal") && m_languageButton) {
      if (m_languageButton->isEnabled() != enabled) m_languageButton->setEnabled(enabled);
      if (m_languageButton->toolTip() != tip) m_languageButton->setToolTip(tip);
    } else {
      if (a->isEnabled() != enabled) a->setEnabled(enabled);
      if (a->toolTip() != tip) a->setToolTip(tip);
    }
    int& shown = m_shownPicture[b.key];
    // m_shownPicture starts at 0 for a new key, so a button with picture 0 sets no icon until it
    // gets a picture.
    if (shown != b.picture || (b.picture != 0 && a->icon().isNull() && !m_languageButton)) {
      shown = b.picture;
      if (m_languageButton && b.key == "Taal")
        m_languageButton->setIcon(pictureIcon(b.picture));
      else
        a->setIcon(pictureIcon(b.picture));
    }
  }
}

void MainWindowView::renderPages() {
  MainWindow& f = *m_window;
  const int pages = static_cast<int>(m_pages.size());
  for (int i = 0; i < pages; ++i) {
    const QString t = qs(f.pageCaptions[static_cast<size_t>(i)]);
    if (m_pageTabs->tabText(i) != t) m_pageTabs->setTabText(i, t);
  }
  if (m_pageTabs->isTabVisible(2) != f.servicePageVisible) m_pageTabs->setTabVisible(2, f.servicePageVisible);
  int page = f.currentPage;
  // An out-of-range page, or the service page while hidden, falls back to page 0: currentPage 2
  // with the service page hidden shows page 0.
  if (page < 0 || page >= pages || (page == 2 && !f.servicePageVisible)) page = 0;
  if (m_pageTabs->currentIndex() != page) m_pageTabs->setCurrentIndex(page);
  // The bar is as wide as its tabs need and 15 twips taller than the page bar strip.
  m_pageTabs->resize(m_pageTabs->sizeHint().width(), px(kPageBarHeight + 15));
  for (int i = 0; i < pages; ++i) render::setVisible(m_pages[static_cast<size_t>(i)], i == page);
  // The overview is rendered only while its page is showing.
  if (page == MainWindow::kOverviewPage) m_overview->render();

  // Location tabs.
  if (m_shownTabs != f.locationTabs.tabs) {
    m_shownTabs = f.locationTabs.tabs;
    while (m_locationTabs->count() > 0) m_locationTabs->removeTab(m_locationTabs->count() - 1);
    for (const auto& t : f.locationTabs.tabs) m_locationTabs->addTab(qs(t));
  }
  // selected counts from 1. A value of 0 gives -1, which leaves the current tab as it is.
  const int tab = f.locationTabs.selected - 1;
  if (tab >= 0 && tab < m_locationTabs->count() && m_locationTabs->currentIndex() != tab)
    m_locationTabs->setCurrentIndex(tab);
  if (m_locationTabs->isEnabled() != f.locationTabs.enabled)
    m_locationTabs->setEnabled(f.locationTabs.enabled);
}

void MainWindowView::renderList(QTreeView* view, QtListViewModel* model, const ListView& list) {
  // Column widths are applied only when sync reports true; a width of 0 or less hides the column.
  if (model->sync()) {
    for (size_t c = 0; c < list.columns.size(); ++c) {
      const int width = list.columns[c].width;
      const int column = static_cast<int>(c);
      view->setColumnHidden(column, width <= 0);
      // Never narrower than the header's text in the window's language.
      if (width > 0)
        view->setColumnWidth(column, std::max(px(width), view->header()->sectionSizeHint(column)));
    }
  }
  // Rows are numbered from 1 here, with 0 for none. selected 3 makes model row 2 current and
  // scrolls to it, while 0 or a number past the row count clears the selection.
  const int selected = list.selectedRow();
  const QModelIndex current = view->selectionModel()->currentIndex();
  // A current index whose row is not selected counts as no selection.
  const int shown =
      current.isValid() && view->selectionModel()->isRowSelected(current.row(), {}) ? current.row() + 1 : 0;
  if (shown != selected) {
    if (selected >= 1 && selected <= model->rowCount()) {
      view->selectionModel()->setCurrentIndex(
          model->index(selected - 1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      view->scrollTo(model->index(selected - 1, 0));
    } else {
      view->selectionModel()->clearSelection();
    }
  }
  if (view->isEnabled() != list.enabled) view->setEnabled(list.enabled);
  render::setVisible(view, list.visible);
}

void MainWindowView::renderTexts() {
  MainWindow& f = *m_window;
  render::show(m_locationFrame, f.locationFrame);
  render::show(m_fileFrame, f.fileFrame);
  render::show(m_logFrame, f.logFrame);

  render::show(m_labels["accessTimeLabel"], f.accessTimeLabel);
  // Read-out boxes show the start of their text when it changes.
  render::show(m_boxes["accessTime"], f.accessTime, render::NewTextCursor::Start);

  render::show(m_labels["logLocationLabel"], f.logLocationLabel);
  render::show(m_logLocation, f.logLocation);
  // Checkboxes and states are paired by index up to the view's count.
  for (size_t i = 0; i < m_logChoices.size(); ++i) render::show(m_logChoices[i], f.logChoices[i]);
  // The log follows its newest line, while sent and received text keep their scroll position.
  renderPlain(m_logText, m_shownLog, f.logText.text, true);

  renderPlain(m_sentText, m_shownSent, f.sentText.text, false);
  renderPlain(m_receivedText, m_shownReceived, f.receivedText.text, false);
  render::show(m_errorLogButton, f.errorLogButton);
  render::show(m_boxes["fileMask"], f.fileMask, render::NewTextCursor::Start);
  render::show(m_boxes["filePath"], f.filePath, render::NewTextCursor::Start);

  const std::pair<const char*, const Label*> labels[] = {
      {"systemClockLabel", &f.systemClockLabel}, {"loggerClockLabel", &f.loggerClockLabel},
      {"fileSizeLabel", &f.fileSizeLabel},       {"packetsTotalLabel", &f.packetsTotalLabel},
      {"packetsSentLabel", &f.packetsSentLabel}, {"packetsReceivedLabel", &f.packetsReceivedLabel},
      {"totalTimeLabel", &f.totalTimeLabel},     {"fileTypeLabel", &f.fileTypeLabel}};
  for (const auto& [name, state] : labels) render::show(m_labels[name], *state);
  const std::pair<const char*, const TextBox*> boxes[] = {
      {"systemClock", &f.systemClock}, {"loggerClock", &f.loggerClock},
      {"fileSize", &f.fileSize},       {"packetsTotal", &f.packetsTotal},
      {"packetsSent", &f.packetsSent}, {"packetsReceived", &f.packetsReceived},
      {"totalTime", &f.totalTime},     {"fileType", &f.fileType}};
  for (const auto& [name, state] : boxes) render::show(m_boxes[name], *state, render::NewTextCursor::Start);

  for (auto [box, state, name] : {std::tuple{m_wholeYear, &f.wholeYear, "wholeYear"},
                                  std::tuple{m_keepLoggerNames, &f.keepLoggerNames, "keepLoggerNames"}}) {
    // Each checkbox gets its caption from the label of the same name.
    render::show(box, *state, m_labels[name]);
  }
  render::show(m_serialPort, f.serialPort);

  render::show(m_statusLine, f.statusLine);
  // The range is set before the value so the new value is not clamped to the old range.
  if (m_progressBar->minimum() != f.progressBar.min || m_progressBar->maximum() != f.progressBar.max)
    m_progressBar->setRange(f.progressBar.min, f.progressBar.max);
  if (m_progressBar->value() != f.progressBar.value) m_progressBar->setValue(f.progressBar.value);
  render::setVisible(m_progressBar, f.progressBar.visible);
  render::show(m_startButton, f.startButton);
  render::show(m_closeButton, f.closeButton);
}

}  // namespace vz
