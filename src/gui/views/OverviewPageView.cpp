/*
 * Builds the Overview page's table, chart, their captions and the call strip on a given page, and
 * keeps them in line with an OverviewPage state. The constructor wires the table's events to
 * MainWindow handlers through the forward function it receives. render copies the state into the
 * widgets with m_rendering set, so the selection changes it makes are not sent back. anchor
 * records the current geometry, so it must run while the widgets still have their default
 * placement.
 */
#include "gui/views/OverviewPageView.h"

#include <QHeaderView>

#include <QLabel>
#include <QTreeView>
#include <algorithm>

#include "gui/views/ControlRendering.h"
#include "gui/views/QtAnchors.h"
#include "gui/views/QtCallStrip.h"
#include "gui/views/QtLineChart.h"
#include "gui/views/QtListViewModel.h"
#include "gui/views/QtTwips.h"
#include "ui/MainWindow.h"
#include "ui/OverviewPage.h"

namespace vz {

// As a QObject child of the page, the view is deleted along with it.
OverviewPageView::OverviewPageView(OverviewPage& state, QWidget* page, Forward forward)
    : QObject(page), m_state(state), m_forward(std::move(forward)) {
  m_table = new QTreeView(page);
  placeTw(m_table, 90, 420, 10095, 2880);
  m_table->setRootIsDecorated(false);
  m_table->setItemsExpandable(false);
  m_table->setUniformRowHeights(true);
  m_table->setAllColumnsShowFocus(true);
  m_table->setSelectionMode(QAbstractItemView::SingleSelection);
  m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_table->header()->setStretchLastSection(false);
  m_table->header()->setSectionsMovable(false);
  m_table->header()->setSectionsClickable(true);
  m_table->header()->setSortIndicatorShown(true);
  m_model = new QtListViewModel(state.healthList, false, this);
  // rowHealth is indexed from 0 and rows from 1, so row 1 takes rowHealth[0]. Rows past its end
  // get no colour.
  m_model->background = [this](int row) {
    const auto& health = m_state.rowHealth;
    return row >= 1 && row <= static_cast<int>(health.size())
               ? healthColour(health[static_cast<size_t>(row - 1)], true)
               : QColor();
  };
  m_table->setModel(m_model);

  // A header click sends the column, counted from 1, to sortOverview. The sort indicator follows
  // only when render reads the state back.
  connect(m_table->header(), &QHeaderView::sectionClicked, this, [this](int section) {
    if (m_rendering) return;
    m_forward([section](MainWindow& f) { f.sortOverview(section + 1); });
  });
  connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            if (m_rendering || !current.isValid()) return;
            const int row = current.row() + 1;
            m_forward([row](MainWindow& f) { f.chooseOverviewRow(row); });
          });
  // Unlike selection changes, double clicks are not filtered by m_rendering.
  connect(m_table, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
    const int row = index.row() + 1;
    m_forward([row](MainWindow& f) { f.goToOverviewLocation(row); });
  });

  m_chartTitle = new QLabel(page);
  placeTw(m_chartTitle, 90, 3360, 10095, 195);
  m_chart = new QtLineChart(page);
  placeTw(m_chart, 90, 3570, 10095, 2700);
  // The strip's caption stands on its own line: beside the strip, longer captions were cut.
  m_stripTitle = new QLabel(page);
  placeTw(m_stripTitle, 90, 6300, 10095, 195);
  m_strip = new QtCallStrip(page);
  placeTw(m_strip, 90, 6510, 10095, 300);
}

void OverviewPageView::anchor(QtAnchors& anchors) {
  anchors.add(m_table, {0, 0, 1, 0.5});
  anchors.add(m_chartTitle, {0, 0.5, 1, 0});
  anchors.add(m_chart, {0, 0.5, 1, 0.5});
  anchors.add(m_stripTitle, {0, 1, 1, 0});
  anchors.add(m_strip, {0, 1, 1, 0});
}

void OverviewPageView::render() {
  m_rendering = true;
  // Column widths are set only when sync returns true, not on every render.
  if (m_model->sync()) {
    // A column is never narrower than its header's text in the window's language.
    const auto& columns = m_state.healthList.columns;
    for (size_t c = 0; c < columns.size(); ++c) {
      const int column = static_cast<int>(c);
      m_table->setColumnWidth(column,
                              std::max(px(columns[c].width), m_table->header()->sectionSizeHint(column)));
    }
  }
  // The state's sort column counts from 1, so it is shifted for the header.
  m_table->header()->setSortIndicator(m_state.sortColumn - 1,
                                      m_state.sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
  const int selected = m_state.healthList.selectedRow();
  const QModelIndex current = m_table->selectionModel()->currentIndex();
  // Qt's current row, counted from 1 with 0 for none, is compared with the state's selected row,
  // and only a difference touches the selection. A selected row of 3 makes Qt row 2 current and
  // selects the whole row. A selection of 0, or one past the model's rows, clears the current
  // index.
  if ((current.isValid() ? current.row() + 1 : 0) != selected) {
    if (selected >= 1 && selected <= m_model->rowCount())
      m_table->selectionModel()->setCurrentIndex(
          m_model->index(selected - 1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
      m_table->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
  }
  render::show(m_chartTitle, m_state.chartTitle);
  render::show(m_stripTitle, m_state.stripTitle);
  m_chart->render(m_state.dayChart);
  render::setVisible(m_chart, m_state.dayChart.visible);
  m_strip->render(m_state.strip);
  m_rendering = false;
}

}  // namespace vz
