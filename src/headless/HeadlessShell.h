#pragma once

#include "startup/Main.h"

namespace vz {

// Start-up without a window system: no splash, and a main window that carries its state
// and handlers but is never drawn. The program activates it once start-up has returned.
class HeadlessShell : public WindowShell {
 public:
  void showSplash(FrmSplash&) override {}
  void closeSplash(FrmSplash&) override {}
  void showMainWindow(FrmComm& window) override { m_shown = &window; }
  void closeMainWindow(FrmComm& window) override {
    if (m_shown == &window) m_shown = nullptr;
  }

  // The window start-up showed and nothing closed since; nullptr when none.
  FrmComm* shownWindow() const { return m_shown; }

 private:
  FrmComm* m_shown = nullptr;
};

}  // namespace vz
