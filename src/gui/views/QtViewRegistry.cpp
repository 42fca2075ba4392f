#include "gui/views/QtViewRegistry.h"

#include <functional>
#include <vector>

namespace vz {

// Each view file offers "bool show<Window>View(ModalWindow&, QWidget*)", which shows its
// window when the type matches. One line per modal window below.
bool showFileViewerView(ModalWindow& window, QWidget* parent);
bool showSplashView(ModalWindow& window, QWidget* parent);
bool showSessionLogViewerView(ModalWindow& window, QWidget* parent);
bool showSettingsDialogView(ModalWindow& window, QWidget* parent);
bool showFolderPickerView(ModalWindow& window, QWidget* parent);
bool showLocationsDialogView(ModalWindow& window, QWidget* parent);
bool showLocationDialogView(ModalWindow& window, QWidget* parent);

bool showModalView(ModalWindow& window, QWidget* parent) {
  using Show = bool (*)(ModalWindow&, QWidget*);
  static const std::vector<Show> views = {
      &showFileViewerView,   &showSplashView,          &showSessionLogViewerView, &showSettingsDialogView,
      &showFolderPickerView, &showLocationsDialogView, &showLocationDialogView,
  };
  for (Show show : views)
    if (show(window, parent)) return true;
  return false;
}

}  // namespace vz
