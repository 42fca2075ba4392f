#pragma once

#include <QDialog>

#include <array>
#include <functional>

#include "gui/dialogs/BoundControls.h"
#include "ui/ControlState.h"

class QGroupBox;
class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace vz {

class LocationDialog;

// The location settings dialog on screen. Every widget carries its control's name as its
// object name (phoneNumber, linkType_3, serialPort, saveButton, ...).
class LocationDialogView : public QDialog {
  Q_OBJECT

 public:
  explicit LocationDialogView(LocationDialog& window, QWidget* parent = nullptr);

  void render();
  void reject() override;  // the close box and Escape: asks when there are changes

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void run(const std::function<void()>& handler);

  LocationDialog& m_window;
  dialogs::BoundControls m_controls;
  QTabWidget* m_tabs = nullptr;
  QLineEdit* m_phoneNumber = nullptr;
  QLineEdit* m_fileExtension = nullptr;
  QGroupBox* m_loggerFrame = nullptr;
  QGroupBox* m_linkTypeFrame = nullptr;
  std::array<QRadioButton*, 5> m_linkTypes{};
};

}  // namespace vz
