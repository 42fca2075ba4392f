#include "base/ErrorFlag.h"

namespace vz {

ErrorFlag& ErrorFlag::operator=(bool on) {
  // The first cause counts: what follows it is mostly the location closing down.
  if (on && !m_on) m_reason = m_lastMessage;
  if (!on) m_reason.clear();
  m_on = on;
  return *this;
}

}  // namespace vz
