#pragma once

#include <QObject>

#include <functional>

class QLabel;
class QTreeView;
class QWidget;

namespace vz {

class MainWindow;
class OverviewPage;
class QtAnchors;
class QtCallStrip;
class QtLineChart;
class QtListViewModel;

// The Overview page of the main window on screen: the table of locations coloured by
// health, the chosen location's chart and its strip of calls. Events go to the window's
// handlers through `forward` (from the event loop, as the item views need).
class OverviewPageView : public QObject {
  Q_OBJECT

 public:
  using Forward = std::function<void(std::function<void(MainWindow&)>)>;

  OverviewPageView(OverviewPage& state, QWidget* page, Forward forward);

  void render();
  // The table, the chart and the strip follow a window larger than its default size.
  void anchor(QtAnchors& anchors);

  QTreeView* table() const { return m_table; }
  QtLineChart* chart() const { return m_chart; }
  QtCallStrip* strip() const { return m_strip; }
  QLabel* chartLabel() const { return m_chartTitle; }
  QLabel* stripLabel() const { return m_stripTitle; }

 private:
  OverviewPage& m_state;
  Forward m_forward;
  bool m_rendering = false;
  QTreeView* m_table = nullptr;
  QtListViewModel* m_model = nullptr;
  QLabel* m_chartTitle = nullptr;
  QtLineChart* m_chart = nullptr;
  QLabel* m_stripTitle = nullptr;
  QtCallStrip* m_strip = nullptr;
};

}  // namespace vz
