#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>

#include "ui/ControlState.h"

class QKeyEvent;
class QWidget;

// Shared pieces of the configuration dialogs' views: showing control state on widgets
// (only what differs, so the cursor and selection stay put) and key handling.
namespace vz::dialogs {

void show(QLineEdit* widget, const TextBox& box);
void show(QComboBox* widget, const ComboBox& list);
void show(QCheckBox* widget, const CheckBox& box);
void show(QRadioButton* widget, const OptionButton& option);
void show(QPushButton* widget, const Button& button);
void show(QLabel* widget, const Label& label);

// The character code a key press types, as a classic key handler sees it: Ctrl with a
// letter gives the control code 1 to 26 (Ctrl+V is 22). 0 for keys that type nothing.
uint16_t typedCode(const QKeyEvent& event);

// Lets a freshly built dialog take the size its texts need before it is placed.
void settle(QWidget* dialog);

// Puts a dialog at a place on the primary screen (left and top in pixels).
void moveOnScreen(QWidget* dialog, int left, int top);
// The primary screen's available size in pixels.
int screenWidth();
int screenHeight();

}  // namespace vz::dialogs
