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

  QLineEdit* txtBestand() const { return m_txtBestand; }
  QPlainTextEdit* txtTekst() const { return m_txtTekst; }
  QPushButton* cmdSluiten() const { return m_cmdSluiten; }
  QLabel* lblBestandnaam() const { return m_lblBestandnaam; }
  QtLineChart* chtTellingen() const { return m_chart; }

 private:
  FileViewer& m_window;
  QGroupBox* m_frame1;
  QLabel* m_lblBestandnaam;
  QLineEdit* m_txtBestand;
  QPlainTextEdit* m_txtTekst;
  QPushButton* m_cmdSluiten;
  QtLineChart* m_chart;
};

}  // namespace vz
