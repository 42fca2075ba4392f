#pragma once

#include <QDialog>

#include <functional>
#include <utility>
#include <vector>

#include "ui/ControlState.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace vz {

class FrmConnectInstellingen;

// The system settings dialog on screen. Every widget carries its control's name as its
// object name (txtPrifix, CboTaal, CmdOpslaan, ...).
class FrmConnectInstellingenView : public QDialog {
  Q_OBJECT

 public:
  explicit FrmConnectInstellingenView(FrmConnectInstellingen& window, QWidget* parent = nullptr);

  void render();
  void reject() override;  // the close box and Escape

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void run(const std::function<void()>& handler);
  QLineEdit* textBox(TextBox& box, const char* name);
  QComboBox* pickList(ComboBox& list, const char* name);
  QLabel* label(const Label& label);
  QPushButton* button(const Button& button, const char* name, void (FrmConnectInstellingen::*handler)());

  FrmConnectInstellingen& m_window;
  QTabWidget* m_tabs = nullptr;
  QLineEdit* m_txtPrifix = nullptr;
  QCheckBox* m_chkAnalyse = nullptr;
  std::vector<QLineEdit*> m_numberBoxes;  // typing filtered to digits
  std::vector<std::pair<QLineEdit*, const TextBox*>> m_texts;
  std::vector<std::pair<QComboBox*, const ComboBox*>> m_lists;
  std::vector<std::pair<QLabel*, const Label*>> m_labels;
  std::vector<std::pair<QPushButton*, const Button*>> m_buttons;
};

}  // namespace vz
