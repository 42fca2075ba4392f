#pragma once

#include <QDialog>

#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "ui/ControlState.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace vz {

class FrmSubLokatieINI;

// The location settings dialog on screen. Every widget carries its control's name as its
// object name (txtTelefoonnummer, Opt2_3, CboComport, CmdOpslaan, ...).
class FrmSubLokatieINIView : public QDialog {
  Q_OBJECT

 public:
  explicit FrmSubLokatieINIView(FrmSubLokatieINI& window, QWidget* parent = nullptr);

  void render();
  void reject() override;  // the close box and Escape: asks when there are changes, never stays

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void run(const std::function<void()>& handler);
  QLineEdit* textBox(QWidget* parent, TextBox& box, const char* name);
  QComboBox* pickList(QWidget* parent, ComboBox& list, const char* name);
  QCheckBox* checkBox(QWidget* parent, CheckBox& box, const char* name);
  QLabel* label(QWidget* parent, const Label& label);

  FrmSubLokatieINI& m_window;
  QTabWidget* m_tabs = nullptr;
  QLineEdit* m_txtTelefoonnummer = nullptr;
  QLineEdit* m_txtExt = nullptr;
  QGroupBox* m_frameDatalogger = nullptr;
  QGroupBox* m_frameVerbinding = nullptr;
  QPushButton* m_cmdOpslaan = nullptr;
  QPushButton* m_cmdSluiten = nullptr;
  std::array<QRadioButton*, 5> m_opt2{};
  std::vector<std::pair<QLineEdit*, const TextBox*>> m_texts;
  std::vector<std::pair<QComboBox*, const ComboBox*>> m_lists;
  std::vector<std::pair<QCheckBox*, const CheckBox*>> m_checks;
  std::vector<std::pair<QLabel*, const Label*>> m_labels;
};

}  // namespace vz
