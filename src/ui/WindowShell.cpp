/*
 * Makes each new main window while keeping the previous one alive.
 */
#include "ui/WindowShell.h"

#include "ui/MainWindow.h"

namespace vz {

WindowShell::WindowShell() = default;

WindowShell::~WindowShell() = default;

MainWindow& WindowShell::makeMainWindow(App& app) {
  // Frees the window retired one call earlier.
  m_retired.reset();
  m_retired = std::move(m_window);
  m_window = std::make_unique<MainWindow>(app);
  return *m_window;
}

}  // namespace vz
