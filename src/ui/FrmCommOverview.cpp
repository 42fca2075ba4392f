// The page chooser and the Overview page: its rows, the chosen location's chart, and the
// way back to that location on the General page.
#include <algorithm>

#include "base/App.h"
#include "ui/FrmComm.h"

namespace vz {

OverviewSource FrmComm::listedLocationsSource() {
  OverviewSource source;
  source.locations = [this] {
    std::vector<LocationHealth> rows;
    for (int i = 1; i <= m_app.LocationCount; ++i) {
      const LocationRecord& loc = m_app.location(i);
      if (loc.naam.empty()) continue;  // a deleted location keeps its slot until the next write
      LocationHealth h;
      h.code = loc.locatiecode;
      h.name = loc.naam;
      rows.push_back(std::move(h));
    }
    return rows;
  };
  return source;
}

void FrmComm::SSTab1_Click(int page) {
  SSTab1 = page;
  // The history changes with every run: the page reads it afresh each time it is chosen.
  if (page == kOverviewPage) Overview.load();
}

void FrmComm::LsvOverview_Click(int row) {
  if (row != Overview.LsvOverview.selectedRow()) Overview.select(row);
}

void FrmComm::LsvOverview_DblClick(int row) {
  const LocationHealth* h = Overview.location(row);
  if (!h) return;
  const int rows = std::min<int>(LsvLokatie.rowCount(), m_app.LocationCount);
  // A code used twice is told apart by the name the history kept with it.
  for (const bool byName : {true, false}) {
    for (int i = 1; i <= rows; ++i) {
      const LocationRecord& loc = m_app.location(i);
      if (loc.locatiecode != h->code || (byName && loc.naam != h->name)) continue;
      LsvLokatie.select(i);
      FocusLsvLokatie = true;
      SSTab1 = 0;
      return;
    }
  }
}

void FrmComm::LsvOverview_ColumnClick(int column) {
  Overview.sortBy(column);
}

}  // namespace vz
