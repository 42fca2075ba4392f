#pragma once

#include <QChartView>

#include "ui/ChartState.h"

namespace vz {

// A chart view that renders a core LineChart. A series with gaps becomes one line
// segment per unbroken run of values (all named after the series and drawn in one
// colour); marked points show as a scatter series named "marks" on the x axis.
class QtLineChart : public QChartView {
  Q_OBJECT

 public:
  explicit QtLineChart(QWidget* parent = nullptr);

  // Renders the chart when its content changed since the last call.
  void render(const LineChart& chart);

 private:
  void rebuild(const LineChart& chart);
  unsigned m_revision = ~0u;
};

}  // namespace vz
