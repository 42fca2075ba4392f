#pragma once

#include <QDialog>

class QPushButton;
class QTreeView;

namespace vz {

class LocationsDialog;
class QtListViewModel;

// The locations dialog on screen: the list LsvLokatie and the buttons CmdNieuw,
// CmdVerwijderen, CmdWijzigen and CmdSluiten (object names as the controls).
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
  QPushButton* m_cmdNieuw;
  QPushButton* m_cmdVerwijderen;
  QPushButton* m_cmdWijzigen;
  QPushButton* m_cmdSluiten;
  bool m_rendering = false;
};

}  // namespace vz
