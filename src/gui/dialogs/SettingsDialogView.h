#pragma once

#include <QDialog>

#include <functional>
#include <vector>

#include "gui/dialogs/BoundControls.h"
#include "ui/ControlState.h"

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace vz {

class SettingsDialog;

// The system settings dialog on screen. Every widget carries its control's name as its
// object name (dialPrefix, language, saveButton, ...).
class SettingsDialogView : public QDialog {
  Q_OBJECT

 public:
  explicit SettingsDialogView(SettingsDialog& window, QWidget* parent = nullptr);

  void render();
  void reject() override;  // the close box and Escape

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void run(const std::function<void()>& handler);
  QPushButton* button(const Button& button, const char* name, void (SettingsDialog::*handler)());

  SettingsDialog& m_window;
  dialogs::BoundControls m_controls;
  QTabWidget* m_tabs = nullptr;
  QLineEdit* m_dialPrefix = nullptr;
  std::vector<QLineEdit*> m_numberBoxes;  // typing filtered to digits
};

}  // namespace vz
