#include "ui/OverviewPage.h"

#include <algorithm>
#include <cmath>

#include "base/Language.h"
#include "platform/DateTime.h"
#include "ui/ColumnText.h"
#include "ui/ResultText.h"

namespace vz {

namespace {

const ColumnText kColumns[] = {
    {{"Lokatie", "Location", "Ablageort", "Location", "Posizione"}, 2200, Align::Left},
    {{"Laatste contact", "Last contact", "Letzter Kontakt", "Dernier contact", "Ultimo contatto"},
     1500,
     Align::Left},
    {{"Laatste datadag", "Last data day", "Letzter Datentag",
      "Dernier jour de donn\xC3\xA9"
      "es",
      "Ultimo giorno di dati"},
     1100,
     Align::Left},
    {{"Dagen zonder data", "Days without data", "Tage ohne Daten",
      "Jours sans donn\xC3\xA9"
      "es",
      "Giorni senza dati"},
     800,
     Align::Right},
    {{"Resultaat", "Result", "Ergebnis", "R\xC3\xA9sultat", "Risultato"}, 1100, Align::Left},
    {{"Reden", "Reason", "Grund", "Raison", "Motivo"}, 2000, Align::Left},
    {{"Bestanden", "Files", "Dateien", "Fichiers", "File"}, 600, Align::Right},
    {{"Bytes", "Bytes", "Bytes", "Octets", "Byte"}, 800, Align::Right},
    {{"Succes 30 d", "Success 30 d", "Erfolg 30 T", "Succ\xC3\xA8s 30 j", "Successo 30 g"},
     900,
     Align::Right},
    {{"Alarmen 7 d", "Alarms 7 d", "Alarme 7 T", "Alarmes 7 j", "Allarmi 7 g"}, 800, Align::Right},
};

const Text5 kChart{"Dagtotalen CI en CO, laatste 60 dagen (rood: nultelling)",
                   "Daily CI and CO totals, last 60 days (red: zero-count alarm)",
                   "Tagessummen CI und CO, letzte 60 Tage (rot: Nullz\xC3\xA4hlung)",
                   "Totaux journaliers CI et CO, 60 derniers jours (rouge : comptage nul)",
                   "Totali giornalieri CI e CO, ultimi 60 giorni (rosso: conteggio zero)"};
const Text5 kStrip{"Laatste 60 oproepen", "Last 60 calls", "Letzte 60 Anrufe", "60 derniers appels",
                   "Ultime 60 chiamate"};

std::string dayText(std::optional<int64_t> day) {
  return day ? formatDdMmYyyy(DateTime::fromDayNumber(*day)) : "-";
}

std::string contactText(std::optional<int64_t> ms) {
  if (!ms) return "-";
  const DateTime t = DateTime::fromEpochMs(*ms);
  return formatDdMmYyyy(t) + " " + formatHhMmSs(t).substr(0, 5);
}

template <typename T>
std::string numberText(std::optional<T> value) {
  return value ? std::to_string(*value) : "-";
}

// Missing values sort before every value.
template <typename T>
int compareOptional(const std::optional<T>& a, const std::optional<T>& b) {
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

std::string dayLabel(int64_t day) {
  return formatDdMmYyyy(DateTime::fromDayNumber(day)).substr(0, 5);
}

}  // namespace

Health healthOf(SessionResult result) {
  switch (result) {
    case SessionResult::Served:
      return Health::Good;
    case SessionResult::PartlyServed:
    case SessionResult::Stopped:
      return Health::Warn;
    case SessionResult::Failed:
      return Health::Bad;
  }
  return Health::Unknown;
}

Health healthOf(const LocationHealth& h) {
  if (h.stale) return Health::Bad;
  if (!h.lastResult) return h.lastDataDay ? Health::Good : Health::Unknown;
  const Health last = healthOf(*h.lastResult);
  if (last == Health::Good && h.zeroAlarms7 > 0) return Health::Warn;
  return last;
}

void OverviewPage::setLanguage(const std::string& language) {
  m_language = language;
  LsvOverview.columns.clear();
  setColumns(LsvOverview, kColumns, language);
  lblChart.caption = kChart.in(language);
  lblStrip.caption = kStrip.in(language);
  showRows();
}

void OverviewPage::load() {
  m_rows = m_source.locations ? m_source.locations() : std::vector<LocationHealth>{};
  sortRows();
}

void OverviewPage::sortBy(int column) {
  if (column < ColLocation || column > ColAlarms) return;
  sortAscending = column == sortColumn ? !sortAscending : true;
  sortColumn = column;
  sortRows();
}

void OverviewPage::sortRows() {
  const int column = sortColumn;
  const bool up = sortAscending;
  std::stable_sort(m_rows.begin(), m_rows.end(),
                   [column, up](const LocationHealth& a, const LocationHealth& b) {
                     int c = compareBy(a, b, column);
                     if (c == 0) c = compareValue(a.name + a.code, b.name + b.code);
                     return up ? c < 0 : c > 0;
                   });
  showRows();
}

void OverviewPage::showRows() {
  LsvOverview.clearRows();
  rowHealth.clear();
  int chosen = 0;
  for (const LocationHealth& h : m_rows) {
    const std::vector<std::string> cells = cellsOf(h);
    const int row = LsvOverview.addRow(cells[0]);
    for (size_t c = 1; c < cells.size(); ++c) LsvOverview.setCell(row, static_cast<int>(c) + 1, cells[c]);
    rowHealth.push_back(healthOf(h));
    if (!m_chosenCode.empty() && h.code == m_chosenCode) chosen = row;
  }
  select(chosen);
}

std::vector<std::string> OverviewPage::cellsOf(const LocationHealth& h) const {
  std::string success = "-";
  if (h.successRate30) success = std::to_string(static_cast<int>(std::lround(*h.successRate30 * 100))) + " %";
  return {h.name + " (" + h.code + ")",
          contactText(h.lastContactMs),
          dayText(h.lastDataDay),
          numberText(h.daysWithoutData),
          h.lastResult ? resultText(*h.lastResult, m_language) : "-",
          h.lastReason,
          std::to_string(h.lastFiles),
          std::to_string(h.lastBytes),
          success,
          std::to_string(h.zeroAlarms7)};
}

const LocationHealth* OverviewPage::location(int row) const {
  if (row < 1 || row > static_cast<int>(m_rows.size())) return nullptr;
  return &m_rows[static_cast<size_t>(row - 1)];
}

void OverviewPage::select(int row) {
  const LocationHealth* h = location(row);
  LsvOverview.select(h ? row : 0);
  m_chosenCode = h ? h->code : std::string();

  chtDagen.labels.clear();
  chtDagen.series = {{"CI", {}}, {"CO", {}}};
  chtDagen.marked.clear();
  chtDagen.visible = h != nullptr;
  ++chtDagen.revision;
  strip.results.clear();
  ++strip.revision;
  if (!h) return;

  const std::vector<DayTotals> days =
      m_source.days ? m_source.days(h->code, kChartDays) : std::vector<DayTotals>{};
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
      chtDagen.labels.push_back(dayLabel(day));
      chtDagen.series[0].values.push_back(known ? value(it->ci) : std::nullopt);
      chtDagen.series[1].values.push_back(known ? value(it->co) : std::nullopt);
      chtDagen.marked.push_back(known && it->zeroAlarm);
    }
  }

  std::vector<CallMark> calls =
      m_source.calls ? m_source.calls(h->code, kStripCalls) : std::vector<CallMark>{};
  std::sort(calls.begin(), calls.end(),
            [](const CallMark& a, const CallMark& b) { return a.startMs < b.startMs; });
  if (calls.size() > static_cast<size_t>(kStripCalls)) calls.erase(calls.begin(), calls.end() - kStripCalls);
  for (const CallMark& c : calls) strip.results.push_back(c.result);
}

}  // namespace vz
