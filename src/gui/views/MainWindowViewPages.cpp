/*
 * Builds the widgets of the main window's three pages, places each at a fixed position and
 * registers it with the view's anchors so it follows a larger window, then wires their signals to
 * the MainWindow state. Plain widgets write into the state and call a handler at once through
 * forward. Item views defer the same work through forwardLater. Signals that rendering itself
 * provokes are dropped while m_rendering is set. Window lists count rows from 1 and Qt counts from
 * 0, so every row passed between them is shifted by one. The models read m_window's lists, so the
 * pages can only be built while a window is attached.
 */
#include "gui/views/MainWindowView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTreeView>

#include "base/App.h"
#include "gui/views/QtCallStrip.h"
#include "gui/views/QtListViewModel.h"
#include "gui/views/QtTwips.h"
#include "ui/MainWindow.h"
#include "ui/OverviewPage.h"

// The main window's three pages: the locations and their files, the session log, and the
// service page. The window itself, its toolbar and its rendering are in MainWindowView.cpp.

namespace vz {

// A double click selects its row in the window's list, then runs the window's handler.
void MainWindowView::forwardDoubleClicks(QTreeView* view, ListView MainWindow::*list,
                                         void (MainWindow::*handler)()) {
  // Member pointers let one routine serve both the location list and the file list. The row is
  // taken at the click but used later, from the event loop, so it is checked against the list's
  // row count only then. A row that vanished meanwhile is not selected, yet the handler still
  // runs. Example: a click on Qt row 0 selects window row 1.
  connect(view, &QTreeView::doubleClicked, this, [this, list, handler](const QModelIndex& index) {
    const int row = index.row() + 1;
    forwardLater([row, list, handler](MainWindow& f) {
      if (row <= (f.*list).rowCount()) (f.*list).select(row);
      (f.*handler)();
    });
  });
}

void MainWindowView::buildGeneralPage(QWidget* page) {
  // Positions and sizes are in the units that makeLabel, makeBox and placeTw take.
  QLabel* accessTime = makeLabel(page, "accessTimeLabel", "", 7470, 30, 1635, 195);
  accessTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // A widget is anchored only after it is placed, because add records the geometry it has at that
  // moment as its default. The access time label and box keep their size and move right by the
  // whole extra width.
  m_anchors.add(accessTime, {1, 0, 0, 0});
  m_anchors.add(makeBox(page, "accessTime", 9180, 0, 1035, 315), {1, 0, 0, 0});

  m_locationFrame = new QGroupBox(page);
  placeTw(m_locationFrame, 90, 360, 10065, 2445);
  m_locationList = makeList(m_locationFrame);
  placeTw(m_locationList, 90, 180, 9885, 2175);
  // The locations take half the extra height, the files the other half.
  m_anchors.add(m_locationFrame, {0, 0, 1, 0.5});
  // The list is a child of the frame and grows by the same share, so it keeps filling the frame.
  m_anchors.add(m_locationList, {0, 0, 1, 0.5});
  // The result column takes whatever width is left.
  m_locationList->header()->setStretchLastSection(true);
  // The models read the window's lists directly; rendering syncs them.
  m_locationModel = new QtListViewModel(m_window->locationList, true, this);
  m_locationList->setModel(m_locationModel);
  // A location that failed in this run has the Overview's colour of a failed call. The list
  // asks for colours while the closing window hides it, after the view is gone: the colour
  // comes from the application's run alone.
  m_locationModel->background = [&app = m_app](int row) {
    const auto& tallies = app.run.tallies;
    // Rows index the tallies directly, so entry 0 is never used. A row at or past the end, or a
    // location that did not fail, gets no colour.
    if (row < 1 || row >= static_cast<int>(tallies.size())) return QColor();
    return shownAsFailed(tallies[static_cast<size_t>(row)])
               ? healthColour(healthOf(SessionResult::Failed), true)
               : QColor();
  };
  // The tick is deferred like every item view event. When it runs, the row is checked against the
  // list, which may have shrunk. Only then is the tick written and the ticked location chosen.
  m_locationModel->onCheck = [this](int row, bool checked) {
    forwardLater([row, checked](MainWindow& f) {
      if (row > f.locationList.rowCount()) return;
      f.locationList.setChecked(row, checked);
      f.selectTickedLocation(row);
    });
  };
  forwardDoubleClicks(m_locationList, &MainWindow::locationList, &MainWindow::toggleChosenLocation);

  // The tab strip's area holds the file frame; its tabs sit below the frame.
  auto* strip = new QFrame(page);
  strip->setFrameShape(QFrame::StyledPanel);
  placeTw(strip, 90, 2880, 10065, 6420 - 2880);
  // Example: with 200 extra pixels of height, the location frame grows 100, the strip moves down
  // 100 and grows 100, and the tabs move down the full 200, so the parts keep touching.
  m_anchors.add(strip, {0, 0.5, 1, 0.5});
  // The tabs are children of the page, not of the strip, and sit just below it at its full width.
  m_locationTabs = new QTabBar(page);
  m_locationTabs->setShape(QTabBar::RoundedSouth);
  m_locationTabs->setExpanding(false);
  m_locationTabs->setUsesScrollButtons(true);
  m_locationTabs->setElideMode(Qt::ElideNone);
  m_locationTabs->setDrawBase(false);
  placeTw(m_locationTabs, 90, 6405, 10065, 420);
  m_anchors.add(m_locationTabs, {0, 1, 1, 0});
  connect(m_locationTabs, &QTabBar::tabBarClicked, this, [this](int index) {
    // A click on the bar outside any tab gives -1 and is ignored, as is any click while rendering.
    // The tab index is passed as the window's tab number counted from 1.
    if (m_rendering || index < 0) return;
    forwardLater([index](MainWindow& f) { f.chooseLocationTab(index + 1); });
  });

  // The file frame is a child of the page, placed inside the strip's area. It carries the strip's
  // shares, so the two move and grow together.
  m_fileFrame = new QGroupBox(page);
  placeTw(m_fileFrame, 150, 2910, 9915, 3495);
  m_fileList = makeList(m_fileFrame);
  placeTw(m_fileList, 90, 180, 9735, 3225);
  m_anchors.add(m_fileFrame, {0, 0.5, 1, 0.5});
  m_anchors.add(m_fileList, {0, 0, 1, 0.5});
  m_fileModel = new QtListViewModel(m_window->fileList, false, this);
  m_fileList->setModel(m_fileModel);
  forwardDoubleClicks(m_fileList, &MainWindow::fileList, &MainWindow::viewChosenFile);

  // Moving the current row writes the selection straight into the window's list, with no handler
  // and no render. This is skipped while rendering, so the view's own selection changes are not
  // echoed back. It is also skipped once detached, and when the list no longer has that row or
  // already has it selected.
  for (auto [view, list] :
       {std::pair{m_locationList, &m_window->locationList}, std::pair{m_fileList, &m_window->fileList}}) {
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, list = list](const QModelIndex& current) {
              if (m_rendering || !m_window || !current.isValid()) return;
              const int row = current.row() + 1;
              if (row <= list->rowCount() && list->selectedRow() != row) list->select(row);
            });
  }
}

void MainWindowView::buildLogPage(QWidget* page) {
  m_logFrame = new QGroupBox(page);
  placeTw(m_logFrame, 90, 420, 10065, 585);
  m_anchors.add(m_logFrame, {0, 0, 1, 0});
  makeLabel(m_logFrame, "logLocationLabel", "", 120, 240, 1000, 195);
  m_logLocation = new QComboBox(m_logFrame);
  placeTw(m_logLocation, 1140, 180, 4995, 315);
  // An index outside the items, such as -1, leaves the state's text empty before the log file is
  // shown.
  connect(m_logLocation, &QComboBox::activated, this, [this](int index) {
    if (m_rendering) return;
    forward([index](MainWindow& f) {
      f.logLocation.listIndex = index;
      f.logLocation.text = index >= 0 && index < static_cast<int>(f.logLocation.items.size())
                               ? f.logLocation.items[static_cast<size_t>(index)]
                               : std::string();
      f.showLogFile();
    });
  });
  const int optLeft[3] = {6210, 7500, 8760};
  // The clicked choice becomes the only checked one. Every other choice in the state is unchecked,
  // however many the state holds.
  for (int i = 0; i < 3; ++i) {
    m_logChoices[static_cast<size_t>(i)] = new QRadioButton(m_logFrame);
    placeTw(m_logChoices[static_cast<size_t>(i)], optLeft[i], 180, 1215, 255);
    connect(m_logChoices[static_cast<size_t>(i)], &QRadioButton::clicked, this, [this, i] {
      if (m_rendering) return;
      forward([i](MainWindow& f) {
        for (size_t k = 0; k < f.logChoices.size(); ++k) f.logChoices[k].checked = static_cast<int>(k) == i;
        f.showLogFile();
      });
    });
  }

  m_logTextFrame = new QGroupBox(page);
  placeTw(m_logTextFrame, 90, 1020, 10065, 5865);
  m_logText = new QPlainTextEdit(m_logTextFrame);
  placeTw(m_logText, 90, 180, 9885, 5595);
  m_anchors.add(m_logTextFrame, {0, 0, 1, 1});
  m_anchors.add(m_logText, {0, 0, 1, 1});
  m_logText->setReadOnly(true);
  m_logText->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_logText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void MainWindowView::buildServicePage(QWidget* page) {
  m_serviceFrame = new QGroupBox(page);
  placeTw(m_serviceFrame, 90, 360, 8325, 6465);
  m_anchors.add(m_serviceFrame, {0, 0, 1, 1});
  // Each caption sits just left of the box it names.
  makeLabel(m_serviceFrame, "", "TX:", 60, 270);
  m_sentText = new QPlainTextEdit(m_serviceFrame);
  placeTw(m_sentText, 450, 210, 7785, 375);
  makeLabel(m_serviceFrame, "", "RX:", 60, 690);
  m_receivedText = new QPlainTextEdit(m_serviceFrame);
  placeTw(m_receivedText, 450, 660, 7785, 1005);
  m_anchors.add(m_sentText, {0, 0, 1, 0});
  m_anchors.add(m_receivedText, {0, 0, 1, 0});
  for (QPlainTextEdit* e : {m_sentText, m_receivedText}) {
    e->setReadOnly(true);
    e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  }
  makeLabel(m_serviceFrame, "", "Log:", 60, 1740);
  m_runLog = makeList(m_serviceFrame);
  placeTw(m_runLog, 420, 1710, 7815, 4305);
  m_anchors.add(m_runLog, {0, 0, 1, 1});
  m_logModel = new QtListViewModel(m_window->runLog, false, this);
  m_runLog->setModel(m_logModel);

  m_errorLogButton = new QPushButton(m_serviceFrame);
  placeTw(m_errorLogButton, 450, 6060, 1575, 345);
  m_anchors.add(m_errorLogButton, {0, 1, 0, 0});
  connect(m_errorLogButton, &QPushButton::clicked, this,
          [this] { forward([](MainWindow& f) { f.viewErrorLog(); }); });

  m_anchors.add(makeLabel(m_serviceFrame, "", "DirMask:", 3390, 6120), {0, 1, 0, 0});
  QLineEdit* dirmsk = makeBox(m_serviceFrame, "fileMask", 4110, 6090, 1605, 315, true);
  m_anchors.add(makeLabel(m_serviceFrame, "", "FilePath:", 5880, 6120), {0, 1, 0, 0});
  QLineEdit* filePath = makeBox(m_serviceFrame, "filePath", 6600, 6090, 1605, 315, true);
  m_anchors.add(dirmsk, {0, 1, 0, 0});
  m_anchors.add(filePath, {0, 1, 0, 0});
  // textEdited fires only for the user's typing, not for text set from code, so no rendering guard
  // is needed. Both boxes store their text and report through the same handler.
  connect(dirmsk, &QLineEdit::textEdited, this, [this](const QString& text) {
    forward([t = text.toStdString()](MainWindow& f) {
      f.fileMask.text = t;
      f.noteMaskTyped();
    });
  });
  connect(filePath, &QLineEdit::textEdited, this, [this](const QString& text) {
    forward([t = text.toStdString()](MainWindow& f) {
      f.filePath.text = t;
      f.noteMaskTyped();
    });
  });
  // Only the mask box gets this view's event filter; eventFilter decides what its events do.
  dirmsk->installEventFilter(this);

  m_countersFrame = new QGroupBox(page);
  placeTw(m_countersFrame, 8460, 360, 1695, 6465);
  m_anchors.add(m_countersFrame, {1, 0, 0, 0});
  struct Counter {
    const char* label;
    const char* box;
    int top;
  };
  // Each label sits 225 units above its box. For example, the system clock box at top 330 has its
  // caption at top 105.
  const Counter counters[] = {
      {"systemClockLabel", "systemClock", 330},  {"loggerClockLabel", "loggerClock", 930},
      {"fileSizeLabel", "fileSize", 1590},       {"packetsTotalLabel", "packetsTotal", 2280},
      {"packetsSentLabel", "packetsSent", 2940}, {"packetsReceivedLabel", "packetsReceived", 3600},
      {"totalTimeLabel", "totalTime", 4260},     {"fileTypeLabel", "fileType", 4890}};
  for (const Counter& c : counters) {
    makeLabel(m_countersFrame, c.label, "", 60, c.top - 225, 1620, 210);
    makeBox(m_countersFrame, c.box, 600, c.top, 1035, 315);
  }

  // Check boxes with the box right of a caption that may need two lines.
  auto rightCheck = [&](const std::string& name, int top, int height) {
    auto* box = new QCheckBox(m_countersFrame);
    // The box is set in pixels so that its right edge lands at px(1605). The caption starts at 60
    // and is 1305 units wide, ending about where the box begins. Word wrap lets a long caption use
    // the given height.
    box->setGeometry(px(60 + 1545) - px(240), px(top), px(240), px(height));
    QLabel* caption = makeLabel(m_countersFrame, name, "", 60, top, 1545 - 240, height);
    caption->setWordWrap(true);
    caption->setBuddy(box);
    caption->installEventFilter(this);
    return box;
  };
  m_wholeYear = rightCheck("wholeYear", 5250, 375);
  m_keepLoggerNames = rightCheck("keepLoggerNames", 5640, 345);
  // clicked fires only for user action, not for setChecked, so these need no rendering guard.
  connect(m_wholeYear, &QCheckBox::clicked, this, [this](bool on) {
    forward([on](MainWindow& f) {
      f.wholeYear.checked = on;
      f.takeRunOptions();
    });
  });
  connect(m_keepLoggerNames, &QCheckBox::clicked, this, [this](bool on) {
    forward([on](MainWindow& f) {
      f.keepLoggerNames.checked = on;
      f.takeRunOptions();
    });
  });

  makeLabel(m_countersFrame, "", "Comm:", 90, 6120);
  m_serialPort = new QComboBox(m_countersFrame);
  placeTw(m_serialPort, 630, 6090, 975, 315);
  // An index outside the items leaves the port's previous text in place.
  connect(m_serialPort, &QComboBox::activated, this, [this](int index) {
    if (m_rendering) return;
    forward([index](MainWindow& f) {
      f.serialPort.listIndex = index;
      if (index >= 0 && index < static_cast<int>(f.serialPort.items.size()))
        f.serialPort.text = f.serialPort.items[static_cast<size_t>(index)];
      f.takeRunOptions();
    });
  });
}

}  // namespace vz
