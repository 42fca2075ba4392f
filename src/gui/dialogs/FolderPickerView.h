#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vz {

class FolderPicker;

// The folder picker on screen: txtPathNu, the drive list Drive1, the folder list Dir1, the
// new-folder box txtPath and the buttons, each named as its control.
class FolderPickerView : public QDialog {
  Q_OBJECT

 public:
  explicit FolderPickerView(FolderPicker& window, QWidget* parent = nullptr);

  void render();
  void reject() override;  // the close box and Escape

 private:
  template <typename Handler>
  void run(Handler handler);

  FolderPicker& m_window;
  QLineEdit* m_txtPathNu;
  QComboBox* m_drive1;
  QListWidget* m_dir1;
  QLineEdit* m_txtPath;
  QPushButton* m_cmdNieuw;
  QPushButton* m_cmdTerug;
  QPushButton* m_cmdSluiten;
  std::vector<std::string> m_shownFolders;
};

}  // namespace vz
