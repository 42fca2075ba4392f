#pragma once

#include <QDialog>

class QPushButton;
class QTreeView;

namespace vz {

class LocationsDialog;
class QtListViewModel;

// The locations dialog on screen: the list locationList and the buttons addButton,
// deleteButton, changeButton and closeButton (object names as the controls).
class LocationsDialogView : public QDialog {
  Q_OBJECT

 public:
  explicit LocationsDialogView(LocationsDialog& window, QWidget* parent = nullptr);

  void render();
  void reject() override;  // the close box and Escape: asks to save after a change

 private:
  template <typename Handler>
  void run(Handler handler);

  LocationsDialog& m_window;
  QTreeView* m_list;
  QtListViewModel* m_model;
  QPushButton* m_addButton;
  QPushButton* m_deleteButton;
  QPushButton* m_changeButton;
  QPushButton* m_closeButton;
  bool m_rendering = false;
};

}  // namespace vz
