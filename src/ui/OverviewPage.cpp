/*
 * Drives the Overview page: a list of per-location health rows, a day chart and a strip of recent
 * call results for the selected row. load pulls rows from the source's locations callback,
 * sortRows orders them and showRows rebuilds the list, choosing again the location last chosen by
 * its code. select then asks the source for that code's chart days and calls. A source callback
 * left empty gives an empty part instead of a failure.
 */
#include "ui/OverviewPage.h"

#include <algorithm>
#include <span>
#include <utility>

#include "base/Language.h"
#include "platform/DateTime.h"
#include "status/OverviewWords.h"
#include "ui/ColumnText.h"

namespace vz {

namespace {

// Widths and alignment of the overview's columns, in column order.
const std::pair<int, Align> kColumnLayout[] = {
    {2200, Align::Left}, {1500, Align::Left}, {1100, Align::Left}, {800, Align::Right}, {1100, Align::Left},
    {2000, Align::Left}, {600, Align::Right}, {800, Align::Right}, {900, Align::Right}, {800, Align::Right},
};

// Each title from overviewColumnTitles takes the layout at the same index, so there must be no
// more titles than kColumnLayout's ten entries.
std::vector<ColumnText> columnTexts() {
  std::vector<ColumnText> columns;
  const std::span<const Text5> titles = overviewColumnTitles();
  for (size_t c = 0; c < titles.size(); ++c)
    columns.push_back({titles[c], kColumnLayout[c].first, kColumnLayout[c].second});
  return columns;
}

// Missing values sort before every value.
template <typename T>
int compareOptional(const std::optional<T>& a, const std::optional<T>& b) {
  // std::optional orders an empty value below any value, so in ascending order a location never
  // contacted comes first.
  if (a == b) return 0;
  return a < b ? -1 : 1;
}

template <typename T>
int compareValue(const T& a, const T& b) {
  return a == b ? 0 : (a < b ? -1 : 1);
}

// Best first: served, partly served, stopped, failed, never called.
int resultRank(std::optional<SessionResult> r) {
  if (!r) return 4;
  switch (*r) {
    case SessionResult::Served:
      return 0;
    case SessionResult::PartlyServed:
      return 1;
    case SessionResult::Stopped:
      return 2;
    case SessionResult::Failed:
      return 3;
  }
  return 4;
}

// Any other column id, ColLocation included, sorts by name.
int compareBy(const LocationHealth& a, const LocationHealth& b, int column) {
  switch (column) {
    case OverviewPage::ColContact:
      return compareOptional(a.lastContactMs, b.lastContactMs);
    case OverviewPage::ColDataDay:
      return compareOptional(a.lastDataDay, b.lastDataDay);
    case OverviewPage::ColDaysWithout:
      return compareOptional(a.daysWithoutData, b.daysWithoutData);
    case OverviewPage::ColResult:
      return compareValue(resultRank(a.lastResult), resultRank(b.lastResult));
    case OverviewPage::ColReason:
      return compareValue(a.lastReason, b.lastReason);
    case OverviewPage::ColFiles:
      return compareValue(a.lastFiles, b.lastFiles);
    case OverviewPage::ColBytes:
      return compareValue(a.lastBytes, b.lastBytes);
    case OverviewPage::ColSuccess:
      return compareOptional(a.successRate30, b.successRate30);
    case OverviewPage::ColAlarms:
      return compareValue(a.zeroAlarms7, b.zeroAlarms7);
    default:
      return compareValue(a.name, b.name);
  }
}

// The first five characters of the dd-mm-yyyy text keep only day and month.
std::string dayLabel(int64_t day) {
  return formatDdMmYyyy(DateTime::fromDayNumber(day)).substr(0, 5);
}

}  // namespace

void OverviewPage::setLanguage(const std::string& language) {
  m_language = language;
  healthList.columns.clear();
  setColumns(healthList, columnTexts(), language);
  chartTitle.caption = kOverviewChartCaption.in(language);
  stripTitle.caption = kOverviewStripCaption.in(language);
  showRows();
}

void OverviewPage::load() {
  m_rows = m_source.locations ? m_source.locations() : std::vector<LocationHealth>{};
  sortRows();
}

// Choosing the sorted column again flips the direction; a new column always starts ascending.
// Column ids out of range are ignored.
void OverviewPage::sortBy(int column) {
  if (column < ColLocation || column > ColAlarms) return;
  sortAscending = column == sortColumn ? !sortAscending : true;
  sortColumn = column;
  sortRows();
}

void OverviewPage::sortRows() {
  const int column = sortColumn;
  const bool up = sortAscending;
  // Ties fall back to name plus code, and the flip for descending applies to that too, so the
  // order is fully reversed. Example: two rows with the same result rank are ordered by name, then
  // by code.
  std::stable_sort(m_rows.begin(), m_rows.end(),
                   [column, up](const LocationHealth& a, const LocationHealth& b) {
                     int c = compareBy(a, b, column);
                     if (c == 0) c = compareValue(a.name + a.code, b.name + b.code);
                     return up ? c < 0 : c > 0;
                   });
  showRows();
}

// Rebuilt from scratch each time: the first cell starts the row, the rest go to columns 2 and up,
// and rowHealth runs parallel to the rows. When the chosen code is gone, chosen stays 0 and
// select(0) hides the chart.
void OverviewPage::showRows() {
  healthList.clearRows();
  rowHealth.clear();
  int chosen = 0;
  for (const LocationHealth& h : m_rows) {
    const std::vector<std::string> cells = overviewCells(h, m_language);
    const int row = healthList.addRow(cells[0]);
    for (size_t c = 1; c < cells.size(); ++c) healthList.setCell(row, static_cast<int>(c) + 1, cells[c]);
    rowHealth.push_back(healthOf(h));
    if (!m_chosenCode.empty() && h.code == m_chosenCode) chosen = row;
  }
  select(chosen);
}

const LocationHealth* OverviewPage::location(int row) const {
  if (row < 1 || row > static_cast<int>(m_rows.size())) return nullptr;
  return &m_rows[static_cast<size_t>(row - 1)];
}

// Chart and strip are reset and their revisions raised before any lookup, so the views redraw even
// when nothing follows. A row out of range clears the chosen code and hides the chart.
void OverviewPage::select(int row) {
  const LocationHealth* h = location(row);
  healthList.select(h ? row : 0);
  m_chosenCode = h ? h->code : std::string();

  dayChart.labels.clear();
  dayChart.series = {{"CI", {}}, {"CO", {}}};
  dayChart.marked.clear();
  dayChart.visible = h != nullptr;
  ++dayChart.revision;
  strip.results.clear();
  ++strip.revision;
  if (!h) return;

  const std::vector<DayTotals> days =
      m_source.days ? m_source.days(h->code, kChartDays) : std::vector<DayTotals>{};
  // The chart ends at the later of today and the newest day returned and reaches kChartDays days
  // back; days missing from the data get empty CI and CO values and no mark. With no today
  // callback and no days, it gets no labels.
  int64_t last = m_source.today ? m_source.today() : 0;
  for (const DayTotals& d : days) last = std::max(last, d.day);
  if (last > 0 || !days.empty()) {
    for (int64_t day = last - kChartDays + 1; day <= last; ++day) {
      const auto it =
          std::find_if(days.begin(), days.end(), [day](const DayTotals& d) { return d.day == day; });
      const bool known = it != days.end();
      auto value = [](std::optional<int64_t> v) {
        return v ? std::optional<double>(static_cast<double>(*v)) : std::nullopt;
      };
      dayChart.labels.push_back(dayLabel(day));
      dayChart.series[0].values.push_back(known ? value(it->ci) : std::nullopt);
      dayChart.series[1].values.push_back(known ? value(it->co) : std::nullopt);
      dayChart.marked.push_back(known && it->zeroAlarm);
    }
  }

  std::vector<CallMark> calls =
      m_source.calls ? m_source.calls(h->code, kStripCalls) : std::vector<CallMark>{};
  // Oldest call first, then all but the newest kStripCalls are dropped, so the strip holds results
  // in start order with the newest last.
  std::sort(calls.begin(), calls.end(),
            [](const CallMark& a, const CallMark& b) { return a.startMs < b.startMs; });
  if (calls.size() > static_cast<size_t>(kStripCalls)) calls.erase(calls.begin(), calls.end() - kStripCalls);
  for (const CallMark& c : calls) strip.results.push_back(c.result);
}

}  // namespace vz
