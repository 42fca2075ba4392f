/*
 * Declares the view of a SessionLogViewer: a fixed-size dialog that owns its widgets and, when
 * needed, a printer. Its public accessors hand out the widgets themselves. symbolIcon is static,
 * so a symbol picture can be made without a view.
 */
#pragma once

#include <QDialog>
#include <QIcon>

#include <cstdint>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;

namespace vz {

class SessionLogViewer;
class QtPrinter;

// The session log viewer: file and header boxes, the legend, the entries with their
// symbols, the four step buttons, Print and Close.
class SessionLogViewerView : public QDialog {
  Q_OBJECT

 public:
  SessionLogViewerView(SessionLogViewer& window, QWidget* parent = nullptr);
  ~SessionLogViewerView() override;

  void render();

  // The picture of a symbol index: 1 "-", 2 "V", 3 "X", 4 "?"; a null icon otherwise.
  static QIcon symbolIcon(int symbolIndex);

  QLineEdit* fileName() const { return m_fileName; }
  QLineEdit* header() const { return m_header; }
  QTreeWidget* entries() const { return m_entries; }
  QToolButton* openButton() const { return m_openButton; }
  QPushButton* firstButton() const { return m_firstButton; }
  QPushButton* previousButton() const { return m_previousButton; }
  QPushButton* nextButton() const { return m_nextButton; }
  QPushButton* lastButton() const { return m_lastButton; }
  QPushButton* printButton() const { return m_printButton; }
  QPushButton* closeButton() const { return m_closeButton; }
  QGroupBox* legendFrame() const { return m_legendFrame; }
  // Legend lines are numbered from 1: legend(1) is m_legend[0]. Only 1 to 4 are valid.
  QLabel* legend(int i) const { return m_legend[i - 1]; }

 private:
  void typedFileName();
  template <typename Handler>
  void run(Handler handler);
  QPushButton* stepButton(const char* text, int left);

  SessionLogViewer& m_window;
  // Set only when the constructor had to give the window a printer; the destructor unsets it on
  // the window only while it is still in use there.
  std::unique_ptr<QtPrinter> m_ownPrinter;
  // Starts at all ones, as the revision last shown, so the constructor's first render can compare
  // against it.
  uint64_t m_shownRevision = ~uint64_t{0};
  // m_icons[i] is the picture for symbol index i + 1.
  QIcon m_icons[4];

  QLabel* m_fileNameLabel;
  QLineEdit* m_fileName;
  QToolButton* m_openButton;
  QLabel* m_headerLabel;
  QLineEdit* m_header;
  QGroupBox* m_legendFrame;
  QLabel* m_legend[4];
  QTreeWidget* m_entries;
  QPushButton* m_firstButton;
  QPushButton* m_previousButton;
  QPushButton* m_nextButton;
  QPushButton* m_lastButton;
  QPushButton* m_printButton;
  QPushButton* m_closeButton;
};

}  // namespace vz
