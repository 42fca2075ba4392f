#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ui/ControlState.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace vz::dialogs {

// A dialog's widgets, each bound to the core control it shows. Each is made with the
// control's name as its object name; what the user does with it goes to the window's
// handler through `run` (which calls the handler and renders), and show() puts every
// control's state back on its widget.
class BoundControls {
 public:
  using Run = std::function<void(const std::function<void()>&)>;
  struct Handlers {
    std::function<void(TextBox&, const std::string&)> edit;
    std::function<void(ComboBox&, int)> pick;
    std::function<void(CheckBox&, bool)> click;
  };

  // The widgets' parent is `parent`, else the dialog; the connections end with the dialog.
  BoundControls(QWidget* dialog, Run run, Handlers handlers);

  QLineEdit* textBox(TextBox& box, const char* name, QWidget* parent = nullptr);
  QComboBox* pickList(ComboBox& list, const char* name, QWidget* parent = nullptr);
  QCheckBox* checkBox(CheckBox& box, const char* name, QWidget* parent = nullptr);
  QLabel* label(const Label& label, QWidget* parent = nullptr);
  QPushButton* button(const Button& button, const char* name, std::function<void()> onClick,
                      QWidget* parent = nullptr);

  void show() const;

 private:
  QWidget* m_dialog;
  Run m_run;
  Handlers m_handlers;
  std::vector<std::pair<QLineEdit*, const TextBox*>> m_texts;
  std::vector<std::pair<QComboBox*, const ComboBox*>> m_lists;
  std::vector<std::pair<QCheckBox*, const CheckBox*>> m_checks;
  std::vector<std::pair<QLabel*, const Label*>> m_labels;
  std::vector<std::pair<QPushButton*, const Button*>> m_buttons;
};

}  // namespace vz::dialogs
