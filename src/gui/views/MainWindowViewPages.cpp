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
  connect(view, &QTreeView::doubleClicked, this, [this, list, handler](const QModelIndex& index) {
    const int row = index.row() + 1;
    forwardLater([row, list, handler](MainWindow& f) {
      if (row <= (f.*list).rowCount()) (f.*list).select(row);
      (f.*handler)();
    });
  });
}

void MainWindowView::buildGeneralPage(QWidget* page) {
  QLabel* accessTime = makeLabel(page, "lblAccessTime", "", 7470, 30, 1635, 195);
  accessTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  m_anchors.add(accessTime, {1, 0, 0, 0});
  m_anchors.add(makeBox(page, "txtAccesstime", 9180, 0, 1035, 315), {1, 0, 0, 0});

  m_frame3 = new QGroupBox(page);
  placeTw(m_frame3, 90, 360, 10065, 2445);
  m_lsvLokatie = makeList(m_frame3);
  placeTw(m_lsvLokatie, 90, 180, 9885, 2175);
  // The locations take half the extra height, the files the other half.
  m_anchors.add(m_frame3, {0, 0, 1, 0.5});
  m_anchors.add(m_lsvLokatie, {0, 0, 1, 0.5});
  // The result column takes whatever width is left.
  m_lsvLokatie->header()->setStretchLastSection(true);
  m_lokatieModel = new QtListViewModel(m_frm->LsvLokatie, true, this);
  m_lsvLokatie->setModel(m_lokatieModel);
  // A location that failed in this run has the Overview's colour of a failed call. The list
  // asks for colours while the closing window hides it, after the view is gone: the colour
  // comes from the application's run alone.
  m_lokatieModel->background = [&app = m_app](int row) {
    const auto& tallies = app.run.tallies;
    if (row < 1 || row >= static_cast<int>(tallies.size())) return QColor();
    return shownAsFailed(tallies[static_cast<size_t>(row)])
               ? healthColour(healthOf(SessionResult::Failed), true)
               : QColor();
  };
  m_lokatieModel->onCheck = [this](int row, bool checked) {
    forwardLater([row, checked](MainWindow& f) {
      if (row > f.LsvLokatie.rowCount()) return;
      f.LsvLokatie.setChecked(row, checked);
      f.LsvLokatie_ItemCheck(row);
    });
  };
  forwardDoubleClicks(m_lsvLokatie, &MainWindow::LsvLokatie, &MainWindow::LsvLokatie_DblClick);

  // The tab strip's area holds the file frame; its tabs sit below the frame.
  auto* strip = new QFrame(page);
  strip->setFrameShape(QFrame::StyledPanel);
  placeTw(strip, 90, 2880, 10065, 6420 - 2880);
  m_anchors.add(strip, {0, 0.5, 1, 0.5});
  m_tabLokatie = new QTabBar(page);
  m_tabLokatie->setShape(QTabBar::RoundedSouth);
  m_tabLokatie->setExpanding(false);
  m_tabLokatie->setUsesScrollButtons(true);
  m_tabLokatie->setElideMode(Qt::ElideNone);
  m_tabLokatie->setDrawBase(false);
  placeTw(m_tabLokatie, 90, 6405, 10065, 420);
  m_anchors.add(m_tabLokatie, {0, 1, 1, 0});
  connect(m_tabLokatie, &QTabBar::tabBarClicked, this, [this](int index) {
    if (m_rendering || index < 0) return;
    forwardLater([index](MainWindow& f) { f.TabLokatie_Click(index + 1); });
  });

  m_frame4 = new QGroupBox(page);
  placeTw(m_frame4, 150, 2910, 9915, 3495);
  m_lsvFileList = makeList(m_frame4);
  placeTw(m_lsvFileList, 90, 180, 9735, 3225);
  m_anchors.add(m_frame4, {0, 0.5, 1, 0.5});
  m_anchors.add(m_lsvFileList, {0, 0, 1, 0.5});
  m_fileModel = new QtListViewModel(m_frm->LsvFileList, false, this);
  m_lsvFileList->setModel(m_fileModel);
  forwardDoubleClicks(m_lsvFileList, &MainWindow::LsvFileList, &MainWindow::LsvFileList_DblClick);

  for (auto [view, list] :
       {std::pair{m_lsvLokatie, &m_frm->LsvLokatie}, std::pair{m_lsvFileList, &m_frm->LsvFileList}}) {
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, list = list](const QModelIndex& current) {
              if (m_rendering || !m_frm || !current.isValid()) return;
              const int row = current.row() + 1;
              if (row <= list->rowCount() && list->selectedRow() != row) list->select(row);
            });
  }
}

void MainWindowView::buildLogPage(QWidget* page) {
  m_frame5 = new QGroupBox(page);
  placeTw(m_frame5, 90, 420, 10065, 585);
  m_anchors.add(m_frame5, {0, 0, 1, 0});
  makeLabel(m_frame5, "lblLogfile", "", 120, 240, 1000, 195);
  m_cboLocation = new QComboBox(m_frame5);
  placeTw(m_cboLocation, 1140, 180, 4995, 315);
  connect(m_cboLocation, &QComboBox::activated, this, [this](int index) {
    if (m_rendering) return;
    forward([index](MainWindow& f) {
      f.CboLocation.listIndex = index;
      f.CboLocation.text = index >= 0 && index < static_cast<int>(f.CboLocation.items.size())
                               ? f.CboLocation.items[static_cast<size_t>(index)]
                               : std::string();
      f.GetLog();
    });
  });
  const int optLeft[3] = {6210, 7500, 8760};
  for (int i = 0; i < 3; ++i) {
    m_optLog[static_cast<size_t>(i)] = new QRadioButton(m_frame5);
    placeTw(m_optLog[static_cast<size_t>(i)], optLeft[i], 180, 1215, 255);
    connect(m_optLog[static_cast<size_t>(i)], &QRadioButton::clicked, this, [this, i] {
      if (m_rendering) return;
      forward([i](MainWindow& f) {
        for (size_t k = 0; k < f.OptLog.size(); ++k) f.OptLog[k].checked = static_cast<int>(k) == i;
        f.GetLog();
      });
    });
  }

  m_frame6 = new QGroupBox(page);
  placeTw(m_frame6, 90, 1020, 10065, 5865);
  m_txtlog = new QPlainTextEdit(m_frame6);
  placeTw(m_txtlog, 90, 180, 9885, 5595);
  m_anchors.add(m_frame6, {0, 0, 1, 1});
  m_anchors.add(m_txtlog, {0, 0, 1, 1});
  m_txtlog->setReadOnly(true);
  m_txtlog->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_txtlog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void MainWindowView::buildServicePage(QWidget* page) {
  m_frame1 = new QGroupBox(page);
  placeTw(m_frame1, 90, 360, 8325, 6465);
  m_anchors.add(m_frame1, {0, 0, 1, 1});
  makeLabel(m_frame1, "", "TX:", 60, 270);
  m_txtTX = new QPlainTextEdit(m_frame1);
  placeTw(m_txtTX, 450, 210, 7785, 375);
  makeLabel(m_frame1, "", "RX:", 60, 690);
  m_txtRX = new QPlainTextEdit(m_frame1);
  placeTw(m_txtRX, 450, 660, 7785, 1005);
  m_anchors.add(m_txtTX, {0, 0, 1, 0});
  m_anchors.add(m_txtRX, {0, 0, 1, 0});
  for (QPlainTextEdit* e : {m_txtTX, m_txtRX}) {
    e->setReadOnly(true);
    e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  }
  makeLabel(m_frame1, "", "Log:", 60, 1740);
  m_lsvLog = makeList(m_frame1);
  placeTw(m_lsvLog, 420, 1710, 7815, 4305);
  m_anchors.add(m_lsvLog, {0, 0, 1, 1});
  m_logModel = new QtListViewModel(m_frm->LsvLog, false, this);
  m_lsvLog->setModel(m_logModel);

  m_cmdErrorLog = new QPushButton(m_frame1);
  placeTw(m_cmdErrorLog, 450, 6060, 1575, 345);
  m_anchors.add(m_cmdErrorLog, {0, 1, 0, 0});
  connect(m_cmdErrorLog, &QPushButton::clicked, this,
          [this] { forward([](MainWindow& f) { f.CmdErrorLog_Click(); }); });

  m_anchors.add(makeLabel(m_frame1, "", "DirMask:", 3390, 6120), {0, 1, 0, 0});
  QLineEdit* dirmsk = makeBox(m_frame1, "txtDirmsk", 4110, 6090, 1605, 315, true);
  m_anchors.add(makeLabel(m_frame1, "", "FilePath:", 5880, 6120), {0, 1, 0, 0});
  QLineEdit* filePath = makeBox(m_frame1, "txtFilePath", 6600, 6090, 1605, 315, true);
  m_anchors.add(dirmsk, {0, 1, 0, 0});
  m_anchors.add(filePath, {0, 1, 0, 0});
  connect(dirmsk, &QLineEdit::textEdited, this, [this](const QString& text) {
    forward([t = text.toStdString()](MainWindow& f) {
      f.txtDirmsk.text = t;
      f.MaskBox_KeyPress();
    });
  });
  connect(filePath, &QLineEdit::textEdited, this, [this](const QString& text) {
    forward([t = text.toStdString()](MainWindow& f) {
      f.txtFilePath.text = t;
      f.MaskBox_KeyPress();
    });
  });
  dirmsk->installEventFilter(this);

  m_frame2 = new QGroupBox(page);
  placeTw(m_frame2, 8460, 360, 1695, 6465);
  m_anchors.add(m_frame2, {1, 0, 0, 0});
  struct Counter {
    const char* label;
    const char* box;
    int top;
  };
  const Counter counters[] = {{"lblTijdS", "txtTijdS", 330},
                              {"lblTijd", "txtTijd", 930},
                              {"lblSize", "txtSize", 1590},
                              {"lblPakket", "txtPakket", 2280},
                              {"lblPacket2", "txtPacket2", 2940},
                              {"lblPakket1", "txtPakket1", 3600},
                              {"lblTotaaltijd", "txtTotaaltijd", 4260},
                              {"lblTypeFile", "txtTypeFile", 4890}};
  for (const Counter& c : counters) {
    makeLabel(m_frame2, c.label, "", 60, c.top - 225, 1620, 210);
    makeBox(m_frame2, c.box, 600, c.top, 1035, 315);
  }

  // Check boxes with the box right of a caption that may need two lines.
  auto rightCheck = [&](const std::string& name, int top, int height) {
    auto* box = new QCheckBox(m_frame2);
    box->setGeometry(px(60 + 1545) - px(240), px(top), px(240), px(height));
    QLabel* caption = makeLabel(m_frame2, name, "", 60, top, 1545 - 240, height);
    caption->setWordWrap(true);
    caption->setBuddy(box);
    caption->installEventFilter(this);
    return box;
  };
  m_chkHeelJaar = rightCheck("ChkHeelJaar", 5250, 375);
  m_chkDef = rightCheck("ChkDef", 5640, 345);
  connect(m_chkHeelJaar, &QCheckBox::clicked, this, [this](bool on) {
    forward([on](MainWindow& f) {
      f.ChkHeelJaar.checked = on;
      f.takeRunOptions();
    });
  });
  connect(m_chkDef, &QCheckBox::clicked, this, [this](bool on) {
    forward([on](MainWindow& f) {
      f.ChkDef.checked = on;
      f.takeRunOptions();
    });
  });

  makeLabel(m_frame2, "", "Comm:", 90, 6120);
  m_cboCom = new QComboBox(m_frame2);
  placeTw(m_cboCom, 630, 6090, 975, 315);
  connect(m_cboCom, &QComboBox::activated, this, [this](int index) {
    if (m_rendering) return;
    forward([index](MainWindow& f) {
      f.CboCom.listIndex = index;
      if (index >= 0 && index < static_cast<int>(f.CboCom.items.size()))
        f.CboCom.text = f.CboCom.items[static_cast<size_t>(index)];
      f.takeRunOptions();
    });
  });
}

}  // namespace vz
