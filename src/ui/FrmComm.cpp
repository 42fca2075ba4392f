#include "ui/FrmComm.h"

#include "startup/App.h"

namespace vz {

FrmComm::FrmComm(App& app) : m_app(app) {
  for (int port = 1; port <= 16; ++port) CboCom.items.push_back(std::to_string(port));
  txtAccesstime.visible = false;
  lblAccessTime.visible = false;
}

}  // namespace vz
