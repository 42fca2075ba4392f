#include "gui/dialogs/SessionLogViewerView.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

#include "gui/services/QtPrinter.h"
#include "gui/views/QtTwips.h"
#include "ui/SessionLogViewer.h"

namespace vz {

namespace {

// "(SL*.LOG)|SL*.LOG" (pairs of description and pattern) as a Qt name filter.
QString qtFilter(const std::string& filter) {
  const QStringList parts = qs(filter).split('|');
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) filters << parts[i] + " (" + parts[i + 1] + ")";
  return filters.join(";;");
}

QPixmap drawSymbol(int symbolIndex) {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  const QColor fills[4] = {QColor(128, 128, 128), QColor(0, 150, 50), QColor(205, 30, 30),
                           QColor(235, 150, 0)};
  p.setBrush(fills[symbolIndex - 1]);
  p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
  QPen pen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  switch (symbolIndex) {
    case 1:  // "-": frame of a location
      p.drawLine(QPointF(4, 8), QPointF(12, 8));
      break;
    case 2:  // "V": data file in order
      p.drawPolyline(QPolygonF({QPointF(3.5, 8.5), QPointF(6.5, 11.5), QPointF(12.5, 4.5)}));
      break;
    case 3:  // "X": alarm
      p.drawLine(QPointF(4.5, 4.5), QPointF(11.5, 11.5));
      p.drawLine(QPointF(11.5, 4.5), QPointF(4.5, 11.5));
      break;
    default: {  // "?": zero channels with little traffic
      QPainterPath q;
      q.moveTo(5.5, 6);
      q.cubicTo(5.5, 3, 10.5, 3, 10.5, 6);
      q.cubicTo(10.5, 8, 8, 8, 8, 10);
      p.drawPath(q);
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(8, 13), 1.2, 1.2);
    }
  }
  return pm;
}

}  // namespace

QIcon SessionLogViewerView::symbolIcon(int symbolIndex) {
  if (symbolIndex < 1 || symbolIndex > 4) return {};
  return QIcon(drawSymbol(symbolIndex));
}

QPushButton* SessionLogViewerView::stepButton(const char* text, int left) {
  auto* b = new QPushButton(QString::fromLatin1(text), this);
  placeTw(b, left, 6195, 555, 375);
  QFont f = windowFont(true);
  f.setPointSizeF(9.75);
  b->setFont(f);
  return b;
}

SessionLogViewerView::SessionLogViewerView(SessionLogViewer& window, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_window(window) {
  setFont(windowFont());
  // The window's outer size less its border and caption.
  setFixedSize(px(SessionLogViewer::kWidth - 90), px(SessionLogViewer::kHeight - 420));

  m_lblBestandnaam = new QLabel(this);
  placeTw(m_lblBestandnaam, 120, 150, 1150, 255);
  m_txtBestandnaam = new QLineEdit(this);
  placeTw(m_txtBestandnaam, 1320, 120, 7440, 315);
  m_cmdOpen = new QToolButton(this);
  placeTw(m_cmdOpen, 8820, 105, 375, 345);
  m_cmdOpen->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));

  m_lblNaam = new QLabel(this);
  placeTw(m_lblNaam, 120, 570, 1150, 255);
  m_txtNaam = new QLineEdit(this);
  placeTw(m_txtNaam, 1320, 540, 7875, 315);
  m_txtNaam->setReadOnly(true);
  makeYellow(m_txtNaam);

  m_frame3 = new QGroupBox(this);
  placeTw(m_frame3, 120, 930, 9075, 1185);
  for (int i = 0; i < 4; ++i) {
    m_legend[i] = new QLabel(m_frame3);
    placeTw(m_legend[i], 240, 240 + 210 * i, 8700, 210);
  }

  m_lsvSession = new QTreeWidget(this);
  placeTw(m_lsvSession, 120, 2190, 9075, 3885);
  m_lsvSession->setRootIsDecorated(false);
  m_lsvSession->setUniformRowHeights(true);
  m_lsvSession->setIconSize(QSize(16, 16));
  m_lsvSession->setSelectionMode(QAbstractItemView::SingleSelection);
  m_lsvSession->header()->setStretchLastSection(true);
  for (int i = 0; i < 4; ++i) m_icons[i] = symbolIcon(i + 1);

  m_cmdLeftMax = stepButton("<<", 120);
  m_cmdLeft = stepButton("<", 720);
  m_cmdRight = stepButton(">", 1320);
  m_cmdRightMax = stepButton(">>", 1920);
  m_cmdPrinten = new QPushButton(this);
  placeTw(m_cmdPrinten, 6720, 6195, 1155, 375);
  m_cmdSluiten = new QPushButton(this);
  placeTw(m_cmdSluiten, 8040, 6195, 1155, 375);

  // The real dialog and printer, unless the window has been given others.
  m_window.openFileDialog = [this](const std::string& preset, const std::string& filter) {
    const QFileInfo presetInfo(qs(preset));
    const QString chosen =
        QFileDialog::getOpenFileName(this, QString(), presetInfo.absolutePath(), qtFilter(filter));
    return chosen.toStdString();
  };
  if (!m_window.printer()) {
    m_ownPrinter = std::make_unique<QtPrinter>();
    m_window.setPrinter(m_ownPrinter.get());
  }
  m_window.onClose = [this] { accept(); };

  connect(m_cmdLeftMax, &QPushButton::clicked, this, [this] { run(&SessionLogViewer::CmdLeftMax_Click); });
  connect(m_cmdLeft, &QPushButton::clicked, this, [this] { run(&SessionLogViewer::CmdLeft_Click); });
  connect(m_cmdRight, &QPushButton::clicked, this, [this] { run(&SessionLogViewer::CmdRight_Click); });
  connect(m_cmdRightMax, &QPushButton::clicked, this, [this] { run(&SessionLogViewer::CmdRightMax_Click); });
  connect(m_cmdOpen, &QToolButton::clicked, this, [this] { run(&SessionLogViewer::CmdOpen_Click); });
  connect(m_cmdPrinten, &QPushButton::clicked, this, [this] { run(&SessionLogViewer::CmdPrinten_Click); });
  connect(m_cmdSluiten, &QPushButton::clicked, this, [this] { run(&SessionLogViewer::CmdSluiten_Click); });
  // A typed path is loaded when the operator is done with it, not at every key.
  connect(m_txtBestandnaam, &QLineEdit::editingFinished, this, &SessionLogViewerView::typedFileName);

  render();
}

SessionLogViewerView::~SessionLogViewerView() {
  m_window.openFileDialog = nullptr;
  m_window.onClose = nullptr;
  if (m_ownPrinter && m_window.printer() == m_ownPrinter.get()) m_window.setPrinter(nullptr);
}

template <typename Handler>
void SessionLogViewerView::run(Handler handler) {
  (m_window.*handler)();
  render();
}

void SessionLogViewerView::typedFileName() {
  const std::string typed = m_txtBestandnaam->text().toStdString();
  if (typed == m_window.txtBestandnaam.text) return;
  m_window.setBestandnaam(typed);
  render();
}

void SessionLogViewerView::render() {
  setWindowTitle(qs(m_window.Caption));
  m_lblBestandnaam->setText(qs(m_window.lblBestandnaam.caption));
  m_lblNaam->setText(qs(m_window.lblNaam.caption));
  if (m_txtBestandnaam->text() != qs(m_window.txtBestandnaam.text))
    m_txtBestandnaam->setText(qs(m_window.txtBestandnaam.text));
  m_txtNaam->setText(qs(m_window.txtNaam.text));
  m_frame3->setTitle(qs(m_window.Frame3.caption));
  const Label* legend[4] = {&m_window.lblL1, &m_window.lblL2, &m_window.lblL3, &m_window.lblL4};
  for (int i = 0; i < 4; ++i) m_legend[i]->setText(qs(legend[i]->caption));

  const std::pair<QPushButton*, const Button*> buttons[] = {
      {m_cmdLeftMax, &m_window.CmdLeftMax}, {m_cmdLeft, &m_window.CmdLeft},
      {m_cmdRight, &m_window.CmdRight},     {m_cmdRightMax, &m_window.CmdRightMax},
      {m_cmdPrinten, &m_window.CmdPrinten}, {m_cmdSluiten, &m_window.CmdSluiten}};
  for (const auto& [widget, state] : buttons) {
    widget->setText(qs(state->caption));
    widget->setEnabled(state->enabled);
  }

  const ListView& list = m_window.LsvSession;
  if (list.revision() == m_shownRevision) return;
  m_shownRevision = list.revision();
  QStringList headers;
  for (const ListColumn& c : list.columns) headers << qs(c.header);
  m_lsvSession->setHeaderLabels(headers);
  m_lsvSession->clear();
  QList<QTreeWidgetItem*> items;
  items.reserve(list.rowCount());
  for (const ListRow& row : list.rows()) {
    auto* item = new QTreeWidgetItem(QStringList{qs(row.text())});
    if (row.icon >= 1 && row.icon <= 4) item->setIcon(0, m_icons[row.icon - 1]);
    items.append(item);
  }
  m_lsvSession->addTopLevelItems(items);
}

bool showSessionLogViewerView(ModalWindow& window, QWidget* parent) {
  auto* viewer = dynamic_cast<SessionLogViewer*>(&window);
  if (!viewer) return false;
  SessionLogViewerView view(*viewer, parent);
  view.exec();
  return true;
}

}  // namespace vz
