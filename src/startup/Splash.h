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

  Label lblVersionCaption{"Application Version:"};
  Label lblVersion1;
  Label lblDLLCaption{"DLL Version:"};
  Label lblDLLversion;
  std::array<Label, 2> lblProductName;  // (1) is the white shadow behind (0)
  Label lblMaker{"Quorin Brelmonde"};
  Label lblDistributor{"QUORIN VIZodova"};
  int Timer1Interval = 3000;  // ms
  bool Unloaded = false;

  // Fills the labels from the program's version, file name and the link's version.
  void Form_Load(App& app);

  // Each of these closes the window.
  void Timer1_Timer() { Unloaded = true; }
  void Frame1_Click() { Unloaded = true; }
  void Form_KeyPress() { Unloaded = true; }
};

}  // namespace vz
