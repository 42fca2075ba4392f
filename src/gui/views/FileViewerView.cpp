#include "gui/views/FileViewerView.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "gui/views/QtLineChart.h"
#include "gui/views/QtTwips.h"
#include "ui/FileViewer.h"

namespace vz {

namespace {
constexpr int kWidth = 10515;
constexpr int kHeight = 6045;
constexpr int kChartWidth = 7500;
}  // namespace

FileViewerView::FileViewerView(FileViewer& window, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_window(window) {
  setFont(windowFont());
  const int width = window.chtTellingen.visible ? kWidth + kChartWidth : kWidth;
  setFixedSize(px(width), px(kHeight));
  move(px(1000), px(1000));

  m_frame1 = new QGroupBox(this);
  placeTw(m_frame1, 30, 60, 10425, 675);
  m_lblBestandnaam = new QLabel(m_frame1);
  m_lblBestandnaam->move(px(120), px(270));
  m_txtBestand = new QLineEdit(m_frame1);
  placeTw(m_txtBestand, 1260, 210, 2415, 345);
  m_txtBestand->setReadOnly(true);
  makeYellow(m_txtBestand);

  m_txtTekst = new QPlainTextEdit(this);
  placeTw(m_txtTekst, 60, 810, 10395, 4755);
  m_txtTekst->setReadOnly(true);
  m_txtTekst->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont fixed("Monospace");
  fixed.setStyleHint(QFont::TypeWriter);
  fixed.setPixelSize(windowFont().pixelSize() + 1);
  m_txtTekst->setFont(fixed);

  m_chart = new QtLineChart(this);
  placeTw(m_chart, kWidth, 60, kChartWidth - 60, 5505);
  m_chart->setVisible(window.chtTellingen.visible);

  m_cmdSluiten = new QPushButton(this);
  placeTw(m_cmdSluiten, width - 1215, 5640, 1155, 375);
  connect(m_cmdSluiten, &QPushButton::clicked, this, &QDialog::accept);

  render();
}

void FileViewerView::render() {
  setWindowTitle(qs(m_window.Caption));
  m_lblBestandnaam->setText(qs(m_window.lblBestandnaam.caption));
  m_lblBestandnaam->adjustSize();
  m_txtBestand->setText(qs(m_window.txtBestand.text));
  m_txtTekst->setPlainText(qs(m_window.txtTekst.text));
  m_cmdSluiten->setText(qs(m_window.CmdSluiten.caption));
  if (m_window.chtTellingen.visible) m_chart->render(m_window.chtTellingen);
}

bool showFileViewerView(ModalWindow& window, QWidget* parent) {
  auto* viewer = dynamic_cast<FileViewer*>(&window);
  if (!viewer) return false;
  FileViewerView view(*viewer, parent);
  view.exec();
  return true;
}

}  // namespace vz
