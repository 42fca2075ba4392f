#pragma once

#include <QColor>
#include <QWidget>

#include <vector>

#include "ui/OverviewPage.h"

namespace vz {

// The colour of a health on screen: strong for marks, light for row backgrounds.
QColor healthColour(Health health, bool light);

// A row of coloured cells, one per call, oldest on the left.
class QtCallStrip : public QWidget {
  Q_OBJECT

 public:
  explicit QtCallStrip(QWidget* parent = nullptr);

  // Renders the strip when its content changed since the last call.
  void render(const CallStrip& strip);
  const std::vector<QColor>& colours() const { return m_colours; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  unsigned m_revision = ~0u;
  std::vector<QColor> m_colours;
};

}  // namespace vz
