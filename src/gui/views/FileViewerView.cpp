/*
 * Builds a fixed-size modal dialog holding a file name box, the file's text in a non-wrapping
 * monospace box, an optional line chart and a Close button, each placed in twips through placeTw
 * and px. The constructor lays out the widgets, widening the dialog by the chart width when the
 * FileViewer's countsChart is visible, then calls render to copy captions and texts from the
 * state. showFileViewerView is the entry for a generic modal window: it returns false for any
 * window that is not a FileViewer, otherwise runs the dialog with exec until it closes and returns
 * true.
 */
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
// Sizes in twips. kWidth is the dialog without the chart, and kChartWidth is added to the right
// when the chart shows.
constexpr int kWidth = 10515;
constexpr int kHeight = 6045;
constexpr int kChartWidth = 7500;
}  // namespace

FileViewerView::FileViewerView(FileViewer& window, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_window(window) {
  setFont(windowFont());
  // With the chart the dialog becomes 10515 + 7500 = 18015 twips wide.
  const int width = window.countsChart.visible ? kWidth + kChartWidth : kWidth;
  setFixedSize(px(width), px(kHeight));
  move(px(1000), px(1000));

  m_fileFrame = new QGroupBox(this);
  placeTw(m_fileFrame, 30, 60, 10425, 675);
  m_fileNameLabel = new QLabel(m_fileFrame);
  m_fileNameLabel->move(px(120), px(270));
  m_fileName = new QLineEdit(m_fileFrame);
  placeTw(m_fileName, 1260, 210, 2415, 345);
  m_fileName->setReadOnly(true);
  makeYellow(m_fileName);

  m_content = new QPlainTextEdit(this);
  placeTw(m_content, 60, 810, 10395, 4755);
  m_content->setReadOnly(true);
  m_content->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont fixed("Monospace");
  fixed.setStyleHint(QFont::TypeWriter);
  fixed.setPixelSize(windowFont().pixelSize() + 1);
  m_content->setFont(fixed);

  m_chart = new QtLineChart(this);
  // The chart starts at the plain dialog's right edge and is 60 twips narrower than the added
  // width, leaving a margin.
  placeTw(m_chart, kWidth, 60, kChartWidth - 60, 5505);
  m_chart->setVisible(window.countsChart.visible);

  m_closeButton = new QPushButton(this);
  // The Close button keeps 1215 twips from the right edge: left at 9300 without the chart, 16800
  // with it.
  placeTw(m_closeButton, width - 1215, 5640, 1155, 375);
  connect(m_closeButton, &QPushButton::clicked, this, &QDialog::accept);

  render();
}

void FileViewerView::render() {
  setWindowTitle(qs(m_window.caption));
  m_fileNameLabel->setText(qs(m_window.fileNameLabel.caption));
  m_fileNameLabel->adjustSize();
  m_fileName->setText(qs(m_window.fileName.text));
  m_content->setPlainText(qs(m_window.content.text));
  m_closeButton->setText(qs(m_window.closeButton.caption));
  // The chart's visibility is fixed when the dialog is built, so render draws it only when it was
  // made visible.
  if (m_window.countsChart.visible) m_chart->render(m_window.countsChart);
}

bool showFileViewerView(ModalWindow& window, QWidget* parent) {
  auto* viewer = dynamic_cast<FileViewer*>(&window);
  if (!viewer) return false;
  // The dialog lives on the stack, and exec returns once Close accepts it or the window is closed.
  FileViewerView view(*viewer, parent);
  view.exec();
  return true;
}

}  // namespace vz
