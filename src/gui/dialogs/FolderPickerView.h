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

// The folder picker on screen: chosenFolder, the drive list drives, the folder list folders,
// the new-folder box newFolderName and the buttons, each named as its control.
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
  QLineEdit* m_chosenFolder;
  QComboBox* m_drives;
  QListWidget* m_folders;
  QLineEdit* m_newFolderName;
  QPushButton* m_newFolderButton;
  QPushButton* m_cancelButton;
  QPushButton* m_chooseButton;
  std::vector<std::string> m_shownFolders;
};

}  // namespace vz
