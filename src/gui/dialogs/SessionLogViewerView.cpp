/*
 * Shows a SessionLogViewer as a fixed-size modal dialog whose widgets are placed at fixed
 * coordinates through placeTw. The constructor gives the window a file-open callback, a printer
 * when it has none, and an onClose callback that accepts the dialog. The destructor takes these
 * back, so the window is not left calling into a destroyed view. Each button calls one
 * SessionLogViewer member through run, and render then copies captions, texts and enabled states
 * back. The entries list is rebuilt only when the ListView's revision differs from the one last
 * shown, and each row's symbol comes from four icons painted in code.
 */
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
  // Parts are read in pairs of description and pattern: "(SL*.LOG)|SL*.LOG" gives "(SL*.LOG)
  // (SL*.LOG)". Several pairs are joined with ";;", and an odd trailing part is dropped by the i +
  // 1 bound.
  const QStringList parts = qs(filter).split('|');
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) filters << parts[i] + " (" + parts[i + 1] + ")";
  return filters.join(";;");
}

// Paints a 16x16 rounded square in the index's fill colour with a white mark on it. symbolIndex
// must be 1 to 4, because it indexes fills directly; symbolIcon checks that range before calling.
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
    // Index 4 lands here, since symbolIcon lets nothing above 4 through.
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
  // An index outside 1 to 4 returns a null icon and never reaches drawSymbol's fills array.
  if (symbolIndex < 1 || symbolIndex > 4) return {};
  return QIcon(drawSymbol(symbolIndex));
}

// The four step buttons share the same top and size and differ only in left. The Latin-1 text is
// only the first caption; render replaces it with the window's button caption.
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
  // px and placeTw take the same units as the window's kWidth and kHeight.
  setFont(windowFont());
  // The window's outer size less its border and caption.
  setFixedSize(px(SessionLogViewer::kWidth - 90), px(SessionLogViewer::kHeight - 420));

  m_fileNameLabel = new QLabel(this);
  placeTw(m_fileNameLabel, 120, 150, 1150, 255);
  m_fileName = new QLineEdit(this);
  placeTw(m_fileName, 1320, 120, 7440, 315);
  m_openButton = new QToolButton(this);
  placeTw(m_openButton, 8820, 105, 375, 345);
  m_openButton->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));

  m_headerLabel = new QLabel(this);
  placeTw(m_headerLabel, 120, 570, 1150, 255);
  m_header = new QLineEdit(this);
  placeTw(m_header, 1320, 540, 7875, 315);
  m_header->setReadOnly(true);
  makeYellow(m_header);

  m_legendFrame = new QGroupBox(this);
  placeTw(m_legendFrame, 120, 930, 9075, 1185);
  for (int i = 0; i < 4; ++i) {
    m_legend[i] = new QLabel(m_legendFrame);
    placeTw(m_legend[i], 240, 240 + 210 * i, 8700, 210);
  }

  m_entries = new QTreeWidget(this);
  placeTw(m_entries, 120, 2190, 9075, 3885);
  m_entries->setRootIsDecorated(false);
  m_entries->setUniformRowHeights(true);
  m_entries->setIconSize(QSize(16, 16));
  m_entries->setSelectionMode(QAbstractItemView::SingleSelection);
  m_entries->header()->setStretchLastSection(true);
  // Built once here, so each rebuild of the entries reuses the same four icons instead of
  // repainting them.
  for (int i = 0; i < 4; ++i) m_icons[i] = symbolIcon(i + 1);

  m_firstButton = stepButton("<<", 120);
  m_previousButton = stepButton("<", 720);
  m_nextButton = stepButton(">", 1320);
  m_lastButton = stepButton(">>", 1920);
  m_printButton = new QPushButton(this);
  placeTw(m_printButton, 6720, 6195, 1155, 375);
  m_closeButton = new QPushButton(this);
  placeTw(m_closeButton, 8040, 6195, 1155, 375);

  // The real dialog and printer, unless the window has been given others.
  m_window.openFileDialog = [this](const std::string& preset, const std::string& filter) {
    // The file dialog opens in the preset's folder; the preset's own file name is not preselected.
    // Cancelling returns an empty QString, so the window receives an empty string.
    const QFileInfo presetInfo(qs(preset));
    const QString chosen =
        QFileDialog::getOpenFileName(this, QString(), presetInfo.absolutePath(), qtFilter(filter));
    return chosen.toStdString();
  };
  // A printer is supplied only when the window has none; the view then owns it through
  // m_ownPrinter.
  if (!m_window.printer()) {
    m_ownPrinter = std::make_unique<QtPrinter>();
    m_window.setPrinter(m_ownPrinter.get());
  }
  // The window's close ends exec through accept, so run needs no closed check of its own.
  m_window.onClose = [this] { accept(); };

  connect(m_firstButton, &QPushButton::clicked, this, [this] { run(&SessionLogViewer::showFirst); });
  connect(m_previousButton, &QPushButton::clicked, this, [this] { run(&SessionLogViewer::showPrevious); });
  connect(m_nextButton, &QPushButton::clicked, this, [this] { run(&SessionLogViewer::showNext); });
  connect(m_lastButton, &QPushButton::clicked, this, [this] { run(&SessionLogViewer::showLast); });
  connect(m_openButton, &QToolButton::clicked, this, [this] { run(&SessionLogViewer::openFile); });
  connect(m_printButton, &QPushButton::clicked, this, [this] { run(&SessionLogViewer::print); });
  connect(m_closeButton, &QPushButton::clicked, this, [this] { run(&SessionLogViewer::close); });
  // A typed path is loaded when the operator is done with it, not at every key.
  connect(m_fileName, &QLineEdit::editingFinished, this, &SessionLogViewerView::typedFileName);

  render();
}

// The callbacks capture this, so they are cleared before the view goes. The printer is unset only
// if it is still the view's own, so a printer set on the window in the meantime is kept.
SessionLogViewerView::~SessionLogViewerView() {
  m_window.openFileDialog = nullptr;
  m_window.onClose = nullptr;
  if (m_ownPrinter && m_window.printer() == m_ownPrinter.get()) m_window.setPrinter(nullptr);
}

// handler is a pointer to a SessionLogViewer member taking no arguments, called on the window.
// render then shows its result.
template <typename Handler>
void SessionLogViewerView::run(Handler handler) {
  (m_window.*handler)();
  render();
}

// editingFinished fires both on Enter and on focus loss, so the same path can arrive twice.
// Comparing it with the window's current fileName text skips reloading a file that is already
// shown.
void SessionLogViewerView::typedFileName() {
  const std::string typed = m_fileName->text().toStdString();
  if (typed == m_window.fileName.text) return;
  m_window.showFile(typed);
  render();
}

void SessionLogViewerView::render() {
  setWindowTitle(qs(m_window.caption));
  m_fileNameLabel->setText(qs(m_window.fileNameLabel.caption));
  m_headerLabel->setText(qs(m_window.headerLabel.caption));
  // The text is replaced only when it differs, so a render does not reset the box while it already
  // matches.
  if (m_fileName->text() != qs(m_window.fileName.text)) m_fileName->setText(qs(m_window.fileName.text));
  m_header->setText(qs(m_window.header.text));
  m_legendFrame->setTitle(qs(m_window.legendFrame.caption));
  const Label* legend[4] = {&m_window.legendLine1, &m_window.legendLine2, &m_window.legendLine3,
                            &m_window.legendLine4};
  for (int i = 0; i < 4; ++i) m_legend[i]->setText(qs(legend[i]->caption));

  const std::pair<QPushButton*, const Button*> buttons[] = {
      {m_firstButton, &m_window.firstButton}, {m_previousButton, &m_window.previousButton},
      {m_nextButton, &m_window.nextButton},   {m_lastButton, &m_window.lastButton},
      {m_printButton, &m_window.printButton}, {m_closeButton, &m_window.closeButton}};
  for (const auto& [widget, state] : buttons) {
    widget->setText(qs(state->caption));
    widget->setEnabled(state->enabled);
  }

  const ListView& list = m_window.entries;
  // Rebuilding the entries clears and recreates every item, so it happens only when the list's
  // revision changed since the last render.
  if (list.revision() == m_shownRevision) return;
  m_shownRevision = list.revision();
  QStringList headers;
  for (const ListColumn& c : list.columns) headers << qs(c.header);
  m_entries->setHeaderLabels(headers);
  // clear deletes the old items; the new ones are collected first and added in one call.
  m_entries->clear();
  QList<QTreeWidgetItem*> items;
  items.reserve(list.rowCount());
  for (const ListRow& row : list.rows()) {
    auto* item = new QTreeWidgetItem(QStringList{qs(row.text())});
    // Rows whose icon is outside 1 to 4 are shown without a symbol.
    if (row.icon >= 1 && row.icon <= 4) item->setIcon(0, m_icons[row.icon - 1]);
    items.append(item);
  }
  m_entries->addTopLevelItems(items);
}

// Returns false without showing anything when window is not a SessionLogViewer. Otherwise the view
// lives only for the modal exec, so its destructor runs before this returns.
bool showSessionLogViewerView(ModalWindow& window, QWidget* parent) {
  auto* viewer = dynamic_cast<SessionLogViewer*>(&window);
  if (!viewer) return false;
  SessionLogViewerView view(*viewer, parent);
  view.exec();
  return true;
}

}  // namespace vz
