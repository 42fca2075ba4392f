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

  QLineEdit* txtBestandnaam() const { return m_txtBestandnaam; }
  QLineEdit* txtNaam() const { return m_txtNaam; }
  QTreeWidget* lsvSession() const { return m_lsvSession; }
  QToolButton* cmdOpen() const { return m_cmdOpen; }
  QPushButton* cmdLeftMax() const { return m_cmdLeftMax; }
  QPushButton* cmdLeft() const { return m_cmdLeft; }
  QPushButton* cmdRight() const { return m_cmdRight; }
  QPushButton* cmdRightMax() const { return m_cmdRightMax; }
  QPushButton* cmdPrinten() const { return m_cmdPrinten; }
  QPushButton* cmdSluiten() const { return m_cmdSluiten; }
  QGroupBox* frame3() const { return m_frame3; }
  QLabel* legend(int i) const { return m_legend[i - 1]; }

 private:
  void typedFileName();
  template <typename Handler>
  void run(Handler handler);
  QPushButton* stepButton(const char* text, int left);

  SessionLogViewer& m_window;
  std::unique_ptr<QtPrinter> m_ownPrinter;
  uint64_t m_shownRevision = ~uint64_t{0};
  QIcon m_icons[4];

  QLabel* m_lblBestandnaam;
  QLineEdit* m_txtBestandnaam;
  QToolButton* m_cmdOpen;
  QLabel* m_lblNaam;
  QLineEdit* m_txtNaam;
  QGroupBox* m_frame3;
  QLabel* m_legend[4];
  QTreeWidget* m_lsvSession;
  QPushButton* m_cmdLeftMax;
  QPushButton* m_cmdLeft;
  QPushButton* m_cmdRight;
  QPushButton* m_cmdRightMax;
  QPushButton* m_cmdPrinten;
  QPushButton* m_cmdSluiten;
};

}  // namespace vz
