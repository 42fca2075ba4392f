#include "gui/views/QtViewRegistry.h"

#include <functional>
#include <vector>

namespace vz {

// Each view file offers "bool show<Window>View(ModalWindow&, QWidget*)", which shows its
// window when the type matches. One line per modal window below.
bool showFrmVRqView(ModalWindow& window, QWidget* parent);
bool showFrmSplashView(ModalWindow& window, QWidget* parent);
bool showFrmSessionLogView(ModalWindow& window, QWidget* parent);
bool showFrmConnectInstellingenView(ModalWindow& window, QWidget* parent);
bool showFrmDirlistView(ModalWindow& window, QWidget* parent);
bool showFrmLokatieINIView(ModalWindow& window, QWidget* parent);
bool showFrmSubLokatieINIView(ModalWindow& window, QWidget* parent);

bool showModalView(ModalWindow& window, QWidget* parent) {
  using Show = bool (*)(ModalWindow&, QWidget*);
  static const std::vector<Show> views = {
      &showFrmVRqView,     &showFrmSplashView,     &showFrmSessionLogView,    &showFrmConnectInstellingenView,
      &showFrmDirlistView, &showFrmLokatieINIView, &showFrmSubLokatieINIView,
  };
  for (Show show : views)
    if (show(window, parent)) return true;
  return false;
}

}  // namespace vz
