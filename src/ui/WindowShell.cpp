#include "ui/WindowShell.h"

#include "ui/FrmComm.h"

namespace vz {

WindowShell::WindowShell() = default;

WindowShell::~WindowShell() = default;

FrmComm& WindowShell::makeMainWindow(App& app) {
  m_retired.reset();
  m_retired = std::move(m_window);
  m_window = std::make_unique<FrmComm>(app);
  return *m_window;
}

}  // namespace vz
