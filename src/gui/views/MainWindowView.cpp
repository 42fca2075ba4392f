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

constexpr int kWindowWidth = 10380;
constexpr int kWindowHeight = 7980;
constexpr int kToolbarHeight = 420;
constexpr int kPageBarHeight = 360;
constexpr int kServiceTimerMs = 25;

// Picture numbers of the toolbar's picture list.
QIcon pictureIcon(int picture) {
  static const char* const names[] = {nullptr,      "flag_nl",   "flag_uk", "flag_dl", "flag_fr",
                                      "settings",   "locations", "print",   "help",    nullptr,
                                      "sessionlog", "flag_it",   "about"};
  if (picture <= 0 || picture >= static_cast<int>(std::size(names)) || !names[picture]) return {};
  return QIcon(QString(":/icons/%1.png").arg(names[picture]));
}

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
      m_frm(&window) {
  vzInitIcons();
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowIcon(QIcon(":/icons/veruzudive.png"));
  setFont(windowFont());
  // The original size is the smallest; a larger window gives its lists and pages the room.
  setMinimumSize(px(kWindowWidth), px(kWindowHeight));
  resize(px(kWindowWidth), px(kWindowHeight));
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
  view->header()->setMinimumSectionSize(0);
  return view;
}

void MainWindowView::build() {
  buildToolbar();

  // The tabbed control: its page bar, the raised panel, three pages over the whole area.
  auto* ssTab = new QWidget(this);
  placeTw(ssTab, 60, 450, 10275, 6975);
  m_anchors.add(ssTab, {0, 0, 1, 1});
  m_pagePanel = new QFrame(ssTab);
  m_pagePanel->setFrameShape(QFrame::StyledPanel);
  m_pagePanel->setFrameShadow(QFrame::Raised);
  m_pagePanel->setGeometry(0, px(kPageBarHeight), px(10275), px(6975 - kPageBarHeight));
  m_anchors.add(m_pagePanel, {0, 0, 1, 1});
  for (auto& page : m_pages) {
    page = new QWidget(ssTab);
    page->setGeometry(0, 0, px(10275), px(6975));
    m_anchors.add(page, {0, 0, 1, 1});
  }
  m_pageTabs = new QTabBar(ssTab);
  m_pageTabs->setExpanding(false);
  m_pageTabs->setDrawBase(false);
  for (size_t i = 0; i < m_pages.size(); ++i) m_pageTabs->addTab(QString());
  connect(m_pageTabs, &QTabBar::currentChanged, this, [this](int index) {
    if (m_rendering || !m_frm || index < 0) return;
    forward([index](MainWindow& f) { f.SSTab1_Click(index); });
  });

  buildGeneralPage(m_pages[0]);
  buildLogPage(m_pages[1]);
  buildServicePage(m_pages[2]);
  m_overview = new OverviewPageView(
      m_frm->Overview, m_pages[3],
      [this](std::function<void(MainWindow&)> handler) { forwardLater(std::move(handler)); });
  m_overview->anchor(m_anchors);
  m_pageTabs->raise();

  m_lblKopie = makeLabel(this, "lblKopie", "*", 60, 7500, 7575, 315);
  m_lblKopie->setFont(windowFont(true));
  m_lblKopie->hide();
  m_pg1 = new QProgressBar(this);
  placeTw(m_pg1, 60, 7770, 7575, 195);
  m_pg1->setTextVisible(false);
  m_pg1->hide();
  m_anchors.add(m_lblKopie, {0, 1, 1, 0});
  m_anchors.add(m_pg1, {0, 1, 1, 0});
  m_cmdStart = new QPushButton(this);
  placeTw(m_cmdStart, 8220, 7500, 1035, 465);
  connect(m_cmdStart, &QPushButton::clicked, this,
          [this] { forward([](MainWindow& f) { f.CmdStart_Click(); }); });
  m_cmdSluiten = new QPushButton(this);
  placeTw(m_cmdSluiten, 9300, 7500, 1035, 465);
  m_anchors.add(m_cmdStart, {1, 1, 0, 0});
  m_anchors.add(m_cmdSluiten, {1, 1, 0, 0});
  connect(m_cmdSluiten, &QPushButton::clicked, this, [this] {
    keepPlace();
    forward([](MainWindow& f) { f.CmdSluiten_Click(); });
  });

  m_sTimer = new QTimer(this);
  m_sTimer->setInterval(kServiceTimerMs);
  connect(m_sTimer, &QTimer::timeout, this, [this] { forward([](MainWindow& f) { f.sTimer_Tick(); }); });
}

void MainWindowView::buildToolbar() {
  m_toolbar = new QToolBar(this);
  m_toolbar->setGeometry(0, 0, px(kWindowWidth), px(kToolbarHeight));
  m_anchors.add(m_toolbar, {0, 0, 1, 0});
  m_toolbar->setMovable(false);
  m_toolbar->setFloatable(false);
  m_toolbar->setIconSize(QSize(px(330), px(330)));
  m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);

  for (const ToolButton& b : m_frm->Toolbar1.buttons) {
    QAction* action = nullptr;
    if (b.separator) {
      action = m_toolbar->addSeparator();
    } else if (b.placeholder) {
      auto* gap = new QWidget(m_toolbar);
      gap->setFixedWidth(2);
      action = m_toolbar->addWidget(gap);
    } else if (!b.menu.empty()) {
      m_taalButton = new QToolButton(m_toolbar);
      m_taalButton->setPopupMode(QToolButton::MenuButtonPopup);
      m_taalMenu = new QMenu(m_taalButton);
      for (const std::string& entry : b.menu) {
        QAction* item = m_taalMenu->addAction(qs(entry));
        static const std::map<std::string, int> flags = {
            {"NL", 1}, {"UK", 2}, {"DL", 3}, {"FR", 4}, {"IT", 11}};
        if (auto f = flags.find(entry); f != flags.end()) item->setIcon(pictureIcon(f->second));
        connect(item, &QAction::triggered, this,
                [this, entry] { forward([entry](MainWindow& f) { f.Toolbar1_ButtonMenuClick(entry); }); });
      }
      m_taalButton->setMenu(m_taalMenu);
      const std::string key = b.key;
      connect(m_taalButton, &QToolButton::clicked, this,
              [this, key] { forward([key](MainWindow& f) { f.Toolbar1_ButtonClick(key); }); });
      action = m_toolbar->addWidget(m_taalButton);
    } else {
      action = m_toolbar->addAction(QString());
      const std::string key = b.key;
      connect(action, &QAction::triggered, this,
              [this, key] { forward([key](MainWindow& f) { f.Toolbar1_ButtonClick(key); }); });
    }
    if (!b.key.empty()) m_toolActions[b.key] = action;
    m_toolbarItems.push_back(action);
  }
}

// ---- events -------------------------------------------------------------------

void MainWindowView::forward(const std::function<void(MainWindow&)>& handler) {
  if (!m_frm || m_app.host.ending()) return;
  ++m_depth;
  handler(*m_frm);
  --m_depth;
  render();
}

void MainWindowView::forwardLater(std::function<void(MainWindow&)> handler) {
  QTimer::singleShot(0, this, [this, handler = std::move(handler)] { forward(handler); });
}

void MainWindowView::activate() {
  m_activatedOnce = true;
  m_deactivated = false;
  forward([](MainWindow& f) { f.Form_Activate(); });
}

namespace {

// "left top width height", " max" after it when maximised.
struct WindowPlace {
  QRect rect;
  bool maximised = false;
};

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
  for (const QScreen* screen : QGuiApplication::screens())
    if (screen->availableGeometry().intersects(rect)) return true;
  return false;
}

}  // namespace

void MainWindowView::showAndActivate(bool onScreen) {
  const std::optional<WindowPlace> place = parsePlace(m_app.settings.windowPlace);
  if (place && onSomeScreen(place->rect)) {
    resize(place->rect.size().expandedTo(minimumSize()));
    move(place->rect.topLeft());
  } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // Centred, 100 twips above the middle.
    const QRect area = screen->availableGeometry();
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2 - px(100));
  }
  render();
  m_onScreen = onScreen;
  if (onScreen && place && place->maximised)
    showMaximized();
  else if (onScreen)
    show();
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
  const QRect inner = isMaximized() ? normalGeometry() : geometry();
  const QPoint corner = inner.topLeft() - frame;
  std::string text = std::to_string(corner.x()) + " " + std::to_string(corner.y()) + " " +
                     std::to_string(inner.width()) + " " + std::to_string(inner.height());
  if (isMaximized()) text += " max";
  WriteWindowPlace(m_app, text);
}

void MainWindowView::detach() {
  if (m_frm) keepPlace();
  m_frm = nullptr;
  m_sTimer->stop();
}

bool MainWindowView::event(QEvent* e) {
  if (e->type() == QEvent::WindowDeactivate) {
    // Only another window of this program (a dialog, the viewer) makes the return an
    // activation; switching to another application and back does not.
    QWidget* next = QApplication::activeWindow();
    if (next && next != this) m_deactivated = true;
  } else if (e->type() == QEvent::WindowActivate) {
    // Coming back to the window (after a dialog) activates it again; while one of its
    // own handlers runs (a run, a message box) it does not.
    if (m_activatedOnce && m_deactivated && m_depth == 0 && m_frm && !m_app.host.ending()) {
      m_deactivated = false;
      QTimer::singleShot(0, this, [this] {
        if (m_depth == 0) activate();
      });
    }
  }
  return QWidget::event(e);
}

void MainWindowView::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  m_anchors.follow(size() - QSize(px(kWindowWidth), px(kWindowHeight)));
}

void MainWindowView::closeEvent(QCloseEvent* e) {
  if (!m_frm || m_app.host.ending()) {
    if (m_frm) keepPlace();
    e->accept();
    return;
  }
  bool mayClose = true;
  forward([&mayClose](MainWindow& f) { mayClose = f.QueryUnload(); });
  if (!mayClose) {
    e->ignore();
    return;
  }
  e->accept();
  keepPlace();
  if (m_frm && !m_frm->RestartPending && !m_app.host.ending()) m_app.host.endProgram(0);
}

bool MainWindowView::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::FocusOut && watched == m_boxes["txtDirmsk"]) {
    forward([](MainWindow& f) { f.txtDirmsk_LostFocus(); });
  } else if (e->type() == QEvent::MouseButtonRelease) {
    if (auto* caption = qobject_cast<QLabel*>(watched)) {
      if (auto* box = qobject_cast<QCheckBox*>(caption->buddy()); box && box->isEnabled()) box->click();
    }
  }
  return QWidget::eventFilter(watched, e);
}

// ---- rendering -------------------------------------------------------------------

QAction* MainWindowView::toolAction(const std::string& key) const {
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
  if (!m_frm || m_rendering) return;
  m_rendering = true;
  m_frm->showRun();
  const QString caption = qs(m_frm->Caption);
  if (windowTitle() != caption) setWindowTitle(caption);
  renderToolbar();
  renderPages();
  renderList(m_lsvLokatie, m_lokatieModel, m_frm->LsvLokatie);
  renderList(m_lsvFileList, m_fileModel, m_frm->LsvFileList);
  renderList(m_lsvLog, m_logModel, m_frm->LsvLog);
  renderTexts();
  if (m_frm->FocusLsvLokatie) {
    m_frm->FocusLsvLokatie = false;
    m_lsvLokatie->setFocus();
  }
  if (m_frm->sTimerEnabled != m_sTimer->isActive()) {
    if (m_frm->sTimerEnabled)
      m_sTimer->start();
    else
      m_sTimer->stop();
  }
  m_rendering = false;
  if (m_frm->Unloaded && isVisible()) hide();
}

void MainWindowView::renderToolbar() {
  const Toolbar& bar = m_frm->Toolbar1;
  for (size_t i = 0; i < bar.buttons.size() && i < m_toolbarItems.size(); ++i) {
    const ToolButton& b = bar.buttons[i];
    QAction* a = m_toolbarItems[i];
    if (a->isVisible() != b.visible) a->setVisible(b.visible);
    if (b.separator || b.placeholder) continue;
    const bool enabled = bar.enabled && b.enabled;
    const QString tip = qs(b.toolTip);
    if (&b == m_frm->Toolbar1.find("Taal") && m_taalButton) {
      if (m_taalButton->isEnabled() != enabled) m_taalButton->setEnabled(enabled);
      if (m_taalButton->toolTip() != tip) m_taalButton->setToolTip(tip);
    } else {
      if (a->isEnabled() != enabled) a->setEnabled(enabled);
      if (a->toolTip() != tip) a->setToolTip(tip);
    }
    int& shown = m_shownPicture[b.key];
    if (shown != b.picture || (b.picture != 0 && a->icon().isNull() && !m_taalButton)) {
      shown = b.picture;
      if (m_taalButton && b.key == "Taal")
        m_taalButton->setIcon(pictureIcon(b.picture));
      else
        a->setIcon(pictureIcon(b.picture));
    }
  }
}

void MainWindowView::renderPages() {
  MainWindow& f = *m_frm;
  const int pages = static_cast<int>(m_pages.size());
  for (int i = 0; i < pages; ++i) {
    const QString t = qs(f.SSTab1Captions[static_cast<size_t>(i)]);
    if (m_pageTabs->tabText(i) != t) m_pageTabs->setTabText(i, t);
  }
  if (m_pageTabs->isTabVisible(2) != f.ServicePageVisible) m_pageTabs->setTabVisible(2, f.ServicePageVisible);
  int page = f.SSTab1;
  if (page < 0 || page >= pages || (page == 2 && !f.ServicePageVisible)) page = 0;
  if (m_pageTabs->currentIndex() != page) m_pageTabs->setCurrentIndex(page);
  m_pageTabs->resize(m_pageTabs->sizeHint().width(), px(kPageBarHeight + 15));
  for (int i = 0; i < pages; ++i) render::setVisible(m_pages[static_cast<size_t>(i)], i == page);
  if (page == MainWindow::kOverviewPage) m_overview->render();

  // Location tabs.
  if (m_shownTabs != f.TabLokatie.tabs) {
    m_shownTabs = f.TabLokatie.tabs;
    while (m_tabLokatie->count() > 0) m_tabLokatie->removeTab(m_tabLokatie->count() - 1);
    for (const auto& t : f.TabLokatie.tabs) m_tabLokatie->addTab(qs(t));
  }
  const int tab = f.TabLokatie.selected - 1;
  if (tab >= 0 && tab < m_tabLokatie->count() && m_tabLokatie->currentIndex() != tab)
    m_tabLokatie->setCurrentIndex(tab);
  if (m_tabLokatie->isEnabled() != f.TabLokatie.enabled) m_tabLokatie->setEnabled(f.TabLokatie.enabled);
}

void MainWindowView::renderList(QTreeView* view, QtListViewModel* model, const ListView& list) {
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
  const int selected = list.selectedRow();
  const QModelIndex current = view->selectionModel()->currentIndex();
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
  MainWindow& f = *m_frm;
  render::show(m_frame3, f.Frame3);
  render::show(m_frame4, f.Frame4);
  render::show(m_frame5, f.Frame5);

  render::show(m_labels["lblAccessTime"], f.lblAccessTime);
  render::show(m_boxes["txtAccesstime"], f.txtAccesstime, render::NewTextCursor::Start);

  render::show(m_labels["lblLogfile"], f.lblLogfile);
  render::show(m_cboLocation, f.CboLocation);
  for (size_t i = 0; i < m_optLog.size(); ++i) render::show(m_optLog[i], f.OptLog[i]);
  renderPlain(m_txtlog, m_shownLog, f.txtlog.text, true);

  renderPlain(m_txtTX, m_shownTX, f.txtTX.text, false);
  renderPlain(m_txtRX, m_shownRX, f.txtRX.text, false);
  render::show(m_cmdErrorLog, f.CmdErrorLog);
  render::show(m_boxes["txtDirmsk"], f.txtDirmsk, render::NewTextCursor::Start);
  render::show(m_boxes["txtFilePath"], f.txtFilePath, render::NewTextCursor::Start);

  const std::pair<const char*, const Label*> labels[] = {
      {"lblTijdS", &f.lblTijdS},           {"lblTijd", &f.lblTijd},        {"lblSize", &f.lblSize},
      {"lblPakket", &f.lblPakket},         {"lblPacket2", &f.lblPacket2},  {"lblPakket1", &f.lblPakket1},
      {"lblTotaaltijd", &f.lblTotaaltijd}, {"lblTypeFile", &f.lblTypeFile}};
  for (const auto& [name, state] : labels) render::show(m_labels[name], *state);
  const std::pair<const char*, const TextBox*> boxes[] = {
      {"txtTijdS", &f.txtTijdS},           {"txtTijd", &f.txtTijd},        {"txtSize", &f.txtSize},
      {"txtPakket", &f.txtPakket},         {"txtPacket2", &f.txtPacket2},  {"txtPakket1", &f.txtPakket1},
      {"txtTotaaltijd", &f.txtTotaaltijd}, {"txtTypeFile", &f.txtTypeFile}};
  for (const auto& [name, state] : boxes) render::show(m_boxes[name], *state, render::NewTextCursor::Start);

  for (auto [box, state, name] : {std::tuple{m_chkHeelJaar, &f.ChkHeelJaar, "ChkHeelJaar"},
                                  std::tuple{m_chkDef, &f.ChkDef, "ChkDef"}}) {
    render::show(box, *state, m_labels[name]);
  }
  render::show(m_cboCom, f.CboCom);

  render::show(m_lblKopie, f.lblKopie);
  if (m_pg1->minimum() != f.pg1.min || m_pg1->maximum() != f.pg1.max) m_pg1->setRange(f.pg1.min, f.pg1.max);
  if (m_pg1->value() != f.pg1.value) m_pg1->setValue(f.pg1.value);
  render::setVisible(m_pg1, f.pg1.visible);
  render::show(m_cmdStart, f.CmdStart);
  render::show(m_cmdSluiten, f.CmdSluiten);
}

}  // namespace vz
