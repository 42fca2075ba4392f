#pragma once

#include <array>
#include <string>

#include "platform/Host.h"
#include "ui/ControlState.h"

namespace vz {

struct App;

// The splash window, also the about window. Core state; SplashView renders it.
class Splash : public ModalWindow {
 public:
  Splash() = default;

  Label versionCaption{"Application Version:"};
  Label version;
  Label linkVersionCaption{"DLL Version:"};
  Label linkVersion;
  std::array<Label, 2> productName;  // (1) is the white shadow behind (0)
  Label maker{"Quorin Brelmonde"};
  Label distributor{"QUORIN VIZodova"};
  int closeAfterMs = 3000;  // ms
  bool closed = false;

  // Fills the labels from the program's version, file name and the link's version.
  void load(App& app);

  // Each of these closes the window.
  void closeOnTimer() { closed = true; }
  void closeOnClick() { closed = true; }
  void closeOnKey() { closed = true; }
};

}  // namespace vz
