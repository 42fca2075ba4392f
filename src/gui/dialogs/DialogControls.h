#pragma once

#include <cstdint>

class QKeyEvent;
class QWidget;

// Shared pieces of the configuration dialogs' views: key handling and placing on screen.
namespace vz::dialogs {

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
