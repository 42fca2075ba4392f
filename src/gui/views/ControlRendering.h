#pragma once

#include <string>

#include "ui/ControlState.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// Shows the core windows' control state on Qt widgets. Only what differs is set, so the
// cursor, the selection and the focus stay put between renders, and no handler fires:
// the widgets' signals are blocked while the state goes in.
namespace vz::render {

// Where the cursor goes when a box's text is replaced: Qt puts it at the end, which in a
// narrow box hides the start of the text.
enum class NewTextCursor { End, Start };

void show(QLineEdit* widget, const TextBox& box, NewTextCursor cursor = NewTextCursor::End);
void show(QComboBox* widget, const ComboBox& list);
// With `captionLabel`, the caption goes on that label (which follows the box's visibility)
// and the box itself stays without text.
void show(QCheckBox* widget, const CheckBox& box, QLabel* captionLabel = nullptr);
void show(QRadioButton* widget, const OptionButton& option);
void show(QPushButton* widget, const Button& button);
void show(QLabel* widget, const Label& label);
void show(QGroupBox* widget, const Label& title);

void setVisible(QWidget* widget, bool visible);

}  // namespace vz::render
