/*
 * Maps health values to colours and draws the results of calls as cells. render turns the results
 * into colours only when the strip's revision changes, and paintEvent draws those colours.
 */
#include "gui/views/QtCallStrip.h"

#include <QPainter>

namespace vz {

namespace {
constexpr int kGap = 1;
}  // namespace

// Unknown, or any value not listed, gives an invalid QColor.
QColor healthColour(Health health, bool light) {
  switch (health) {
    case Health::Good:
      return light ? QColor(205, 240, 205) : QColor(50, 160, 60);
    case Health::Warn:
      return light ? QColor(255, 228, 160) : QColor(235, 160, 0);
    case Health::Bad:
      return light ? QColor(255, 195, 195) : QColor(205, 35, 35);
    case Health::Unknown:
      break;
  }
  return {};
}

QtCallStrip::QtCallStrip(QWidget* parent) : QWidget(parent) {}

void QtCallStrip::render(const CallStrip& strip) {
  // m_revision starts at ~0u, so the first call rebuilds unless the strip carries that very
  // revision.
  if (strip.revision == m_revision) return;
  m_revision = strip.revision;
  m_colours.clear();
  for (SessionResult r : strip.results) m_colours.push_back(healthColour(healthOf(r), false));
  update();
}

void QtCallStrip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().base());
  p.setPen(palette().mid().color());
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  // Cells keep the width of a full strip, so a short history starts on the left.
  const double cell = static_cast<double>(width() - 2) / OverviewPage::kStripCalls;
  for (size_t i = 0; i < m_colours.size(); ++i) {
    const int left = 1 + static_cast<int>(cell * static_cast<double>(i));
    const int right = 1 + static_cast<int>(cell * static_cast<double>(i + 1)) - kGap;
    p.fillRect(QRect(left, 1, std::max(1, right - left), height() - 2), m_colours[i]);
  }
}

}  // namespace vz
