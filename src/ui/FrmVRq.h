#pragma once

#include <string>

#include "platform/Host.h"
#include "ui/ControlState.h"

namespace vz {

// The file viewer: a file name box and the file's content, shown modally.
// Core state; FrmVRqView renders it.
class FrmVRq : public ModalWindow {
 public:
  explicit FrmVRq(const std::string& language);

  std::string Caption;
  Label lblBestandnaam;
  TextBox txtBestand;
  TextBox txtTekst;
  Button CmdSluiten;

  // Loads a file's content (Windows-1252 on disk) into txtTekst; false with `error`
  // holding the system's description when it cannot be read.
  bool loadFile(const std::string& path, std::string& error);
};

}  // namespace vz
