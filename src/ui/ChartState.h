#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vz {

// One line of a chart: a value per point of the x axis, none where there is a gap.
struct ChartSeries {
  std::string name;
  std::vector<std::optional<double>> values;
};

// A line chart as plain data. `labels` names the points of the x axis; `marked` flags
// points that need the eye (same length as labels, or empty).
struct LineChart {
  std::string title;
  std::vector<std::string> labels;
  std::vector<ChartSeries> series;
  std::vector<bool> marked;
  bool visible = false;
  unsigned revision = 0;  // bumped on every new content, so a view renders only then
};

}  // namespace vz
