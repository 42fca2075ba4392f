#pragma once

#include <functional>
#include <string>
#include <vector>

#include "history/HistoryRecords.h"
#include "status/OverviewWords.h"
#include "ui/ChartState.h"
#include "ui/ControlState.h"

namespace vz {

// Where the overview's figures come from; any part left empty gives nothing.
struct OverviewSource {
  std::function<std::vector<LocationHealth>()> locations;
  std::function<std::vector<DayTotals>(const std::string& code, int days)> days;
  std::function<std::vector<CallMark>(const std::string& code, int calls)> calls;
  std::function<int64_t()> today;  // day number the chart ends on; else its newest day
};

// The strip of a location's recent calls, oldest first.
struct CallStrip {
  std::vector<SessionResult> results;
  unsigned revision = 0;
};

// The Overview page of the main window: one row per location with its health, sortable
// by any column; below it the chosen location's daily totals and its recent calls.
class OverviewPage {
 public:
  static constexpr int kChartDays = 60;
  static constexpr int kStripCalls = 60;

  enum Column {
    ColLocation = 1,
    ColContact,
    ColDataDay,
    ColDaysWithout,
    ColResult,
    ColReason,
    ColFiles,
    ColBytes,
    ColSuccess,
    ColAlarms
  };

  ListView healthList;
  std::vector<Health> rowHealth;  // per row, in row order
  int sortColumn = ColLocation;
  bool sortAscending = true;
  Label chartTitle;
  LineChart dayChart;
  Label stripTitle;
  CallStrip strip;

  void setSource(OverviewSource source) { m_source = std::move(source); }
  // Column headers, captions and the words of the rows in the given language.
  void setLanguage(const std::string& language);
  // Reads the rows afresh from the source; the chosen location stays chosen.
  void load();
  // Sorts by a column (1-based); the same column again turns the order round.
  void sortBy(int column);
  // Chooses a row (1-based; 0 for none): its chart and strip fill from the source.
  void select(int row);
  const LocationHealth* location(int row) const;

 private:
  void sortRows();
  void showRows();

  OverviewSource m_source;
  std::string m_language = "UK";
  std::vector<LocationHealth> m_rows;  // in shown order
  std::string m_chosenCode;
};

}  // namespace vz
