#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QGroupBox;

namespace vz {
class QtLineChart;
}

namespace vz {

class FileViewer;

// The file viewer: file name box, the file's content, Close; a count file's chart to the
// right of the text, the window widened to hold it.
class FileViewerView : public QDialog {
  Q_OBJECT

 public:
  FileViewerView(FileViewer& window, QWidget* parent = nullptr);

  void render();

  QLineEdit* fileName() const { return m_fileName; }
  QPlainTextEdit* content() const { return m_content; }
  QPushButton* closeButton() const { return m_closeButton; }
  QLabel* fileNameLabel() const { return m_fileNameLabel; }
  QtLineChart* countsChart() const { return m_chart; }

 private:
  FileViewer& m_window;
  QGroupBox* m_fileFrame;
  QLabel* m_fileNameLabel;
  QLineEdit* m_fileName;
  QPlainTextEdit* m_content;
  QPushButton* m_closeButton;
  QtLineChart* m_chart;
};

}  // namespace vz
