#include "startup/Splash.h"

#include "base/App.h"
#include "platform/LoggerLink.h"

namespace vz {

void Splash::load(App& app) {
  version.caption = app.version.text();
  for (auto& name : productName) name.caption = app.exeName;
  // The link's version is a courtesy line; a link that cannot tell leaves it blank.
  try {
    linkVersion.caption = app.link.version();
  } catch (const std::exception&) {
    linkVersion.caption.clear();
  }
  closed = false;
}

}  // namespace vz
