#include "startup/Splash.h"

#include "base/App.h"
#include "platform/LoggerLink.h"

namespace vz {

void Splash::Form_Load(App& app) {
  lblVersion1.caption = app.version.text();
  for (auto& name : lblProductName) name.caption = app.exeName;
  // The link's version is a courtesy line; a link that cannot tell leaves it blank.
  try {
    lblDLLversion.caption = app.link.Version();
  } catch (const std::exception&) {
    lblDLLversion.caption.clear();
  }
  Unloaded = false;
}

}  // namespace vz
