#pragma once

class QWidget;

namespace vz {

class ModalWindow;

// Shows the Qt view that belongs to a core window, modally. False when no view
// knows the window's type.
bool showModalView(ModalWindow& window, QWidget* parent);

}  // namespace vz
