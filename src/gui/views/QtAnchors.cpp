/*
 * Repositions every recorded widget from its default geometry on each follow call, so repeated
 * resizes never add up.
 */
#include "gui/views/QtAnchors.h"

#include <algorithm>
#include <cmath>

namespace vz {

void QtAnchors::add(QWidget* widget, Share share) {
  m_anchors.push_back({widget, widget->geometry(), share});
}

void QtAnchors::follow(QSize extra) const {
  // Negative differences count as 0, so a window below its default size moves nothing.
  const int dx = std::max(0, extra.width());
  const int dy = std::max(0, extra.height());
  // Example: a share of 0.5 of 101 pixels gives 51.
  auto part = [](double share, int d) { return static_cast<int>(std::lround(share * d)); };
  for (const Anchor& a : m_anchors) {
    if (!a.widget) continue;
    a.widget->setGeometry(a.base.x() + part(a.share.x, dx), a.base.y() + part(a.share.y, dy),
                          a.base.width() + part(a.share.width, dx),
                          a.base.height() + part(a.share.height, dy));
  }
}

}  // namespace vz
