/*
 * Draws a LineChart state with Qt Charts, rebuilding every series and axis whenever the state's
 * revision changes. Missing values cut a series into line pieces that share one colour and one
 * legend entry. Marked positions become red dots at y 0. The x axis labels at most six positions,
 * and the y axis starts at 0 with headroom above the largest value.
 */
#include "gui/views/QtLineChart.h"

#include <QCategoryAxis>
#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

#include "gui/views/QtTwips.h"

namespace vz {

namespace {

constexpr int kAxisLabels = 6;
constexpr double kMarkSize = 9.0;

const QColor kPalette[] = {QColor(31, 119, 180),  QColor(255, 127, 14), QColor(44, 160, 44),
                           QColor(148, 103, 189), QColor(140, 86, 75),  QColor(227, 119, 194),
                           QColor(127, 127, 127), QColor(188, 189, 34), QColor(23, 190, 207)};

// Series past the palette's end reuse its colours from the start.
QColor colourOf(size_t index) {
  return kPalette[index % std::size(kPalette)];
}

// Unbroken runs of values, each as its own line.
std::vector<QLineSeries*> segmentsOf(const ChartSeries& s, QColor colour, double& top) {
  std::vector<QLineSeries*> segments;
  QLineSeries* open = nullptr;
  for (size_t x = 0; x < s.values.size(); ++x) {
    // A missing value closes the open piece, so the next value starts a new one. x stays the
    // value's position, so every piece keeps its place on the axis.
    if (!s.values[x]) {
      open = nullptr;
      continue;
    }
    if (!open) {
      open = new QLineSeries;
      open->setName(qs(s.name));
      open->setColor(colour);
      segments.push_back(open);
    }
    open->append(static_cast<double>(x), *s.values[x]);
    top = std::max(top, *s.values[x]);
  }
  // A lone value between gaps is still worth a dot.
  for (QLineSeries* segment : segments)
    if (segment->count() == 1) segment->setPointsVisible(true);
  return segments;
}

QCategoryAxis* xAxisOf(const std::vector<std::string>& labels) {
  auto* axis = new QCategoryAxis;
  axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  const size_t n = labels.size();
  // Example: 14 labels give a step of 3, with labels at 0, 3, 6, 9 and 12. No labels give a step
  // of 1, no labels at all and a range of 0 to 1.
  const size_t step = std::max<size_t>(1, (n + kAxisLabels - 1) / kAxisLabels);
  for (size_t x = 0; x < n; x += step) axis->append(qs(labels[x]), static_cast<double>(x));
  axis->setRange(0, n > 1 ? static_cast<double>(n - 1) : 1.0);
  return axis;
}

}  // namespace

QtLineChart::QtLineChart(QWidget* parent) : QChartView(parent) {
  setRenderHint(QPainter::Antialiasing);
  chart()->legend()->setAlignment(Qt::AlignBottom);
  chart()->setMargins(QMargins(2, 2, 2, 2));
}

void QtLineChart::render(const LineChart& chart) {
  if (chart.revision == m_revision) return;
  m_revision = chart.revision;
  rebuild(chart);
}

void QtLineChart::rebuild(const LineChart& state) {
  QChart* c = chart();
  // removeAllSeries deletes the series. Axes must be removed and deleted here, because removeAxis
  // only detaches them.
  c->removeAllSeries();
  for (QAbstractAxis* axis : c->axes()) {
    c->removeAxis(axis);
    delete axis;
  }
  c->setTitle(qs(state.title));

  auto* x = xAxisOf(state.labels);
  auto* y = new QValueAxis;
  y->setLabelFormat("%.0f");
  c->addAxis(x, Qt::AlignBottom);
  c->addAxis(y, Qt::AlignLeft);

  double top = 0;
  for (size_t i = 0; i < state.series.size(); ++i) {
    bool first = true;
    for (QLineSeries* segment : segmentsOf(state.series[i], colourOf(i), top)) {
      // A series must belong to the chart before it can attach to the chart's axes.
      c->addSeries(segment);
      segment->attachAxis(x);
      segment->attachAxis(y);
      // One legend entry per series, however many pieces the gaps cut it into.
      if (!first) c->legend()->markers(segment).front()->setVisible(false);
      first = false;
    }
  }
  if (std::find(state.marked.begin(), state.marked.end(), true) != state.marked.end()) {
    auto* marks = new QScatterSeries;
    marks->setName("marks");
    marks->setColor(QColor(220, 30, 30));
    marks->setMarkerSize(kMarkSize);
    for (size_t p = 0; p < state.marked.size(); ++p)
      if (state.marked[p]) marks->append(static_cast<double>(p), 0.0);
    c->addSeries(marks);
    marks->attachAxis(x);
    marks->attachAxis(y);
    c->legend()->markers(marks).front()->setVisible(false);
  }
  // Example: a largest value of 40 gives a top of 44. With no positive value, the axis runs from 0
  // to 1.
  y->setRange(0, top > 0 ? std::ceil(top * 1.1) : 1.0);
}

}  // namespace vz
