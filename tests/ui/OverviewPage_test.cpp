/*
 * Tests OverviewPage, which lists one health row per location from an OverviewSource, colours each
 * row, sorts on a clicked column and, for the selected location, draws a 60-day chart of daily
 * totals and a strip of its last 60 calls. The fixture points the source's callbacks at member
 * vectors, so a test fills rows, days or calls and then calls load and select. Today is fixed, so
 * every day-relative value comes out the same on each run. Language switching relabels the
 * existing rows and headers.
 */
#include "ui/OverviewPage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/DateTime.h"

namespace vz::test {
namespace {

// A fixed day number, so days without data, chart labels and gaps do not depend on the clock.
const int64_t kToday = DateTime{2026, 12, 13}.dayNumber();

// Both day fields are filled from one count: daysWithout 5 sets lastDataDay to kToday - 5, and
// nullopt leaves both empty.
LocationHealth health(const std::string& name, const std::string& code, std::optional<SessionResult> result,
                      std::optional<int64_t> daysWithout, int alarms = 0, bool stale = false) {
  LocationHealth h;
  h.name = name;
  h.code = code;
  h.lastResult = result;
  h.daysWithoutData = daysWithout;
  if (daysWithout) h.lastDataDay = kToday - *daysWithout;
  h.zeroAlarms7 = alarms;
  h.stale = stale;
  return h;
}

// Cell columns count from 1 here (column 1 is the name), unlike row(r).cells, which counts from 0.
std::vector<std::string> column(const ListView& list, int c) {
  std::vector<std::string> out;
  for (int r = 1; r <= list.rowCount(); ++r) out.push_back(list.cell(r, c));
  return out;
}

class OverviewPageTest : public ::testing::Test {
 protected:
  OverviewPage page;
  std::vector<LocationHealth> rows;
  std::vector<DayTotals> days;
  std::vector<CallMark> calls;
  std::string askedCode;

  OverviewPageTest() {
    OverviewSource source;
    // The lambdas capture this and read the vectors only when called, so a test can fill them
    // after construction. The int arguments are ignored.
    source.locations = [this] { return rows; };
    source.days = [this](const std::string& code, int) {
      // Records which location code the page asked for, so a test can see that selecting a row
      // passes that row's code.
      askedCode = code;
      return days;
    };
    source.calls = [this](const std::string&, int) { return calls; };
    source.today = [] { return kToday; };
    page.setSource(source);
    page.setLanguage("UK");
  }
};

TEST_F(OverviewPageTest, RowsShowEveryFigureOfALocationInWords) {
  LocationHealth h = health("North", "N1", SessionResult::PartlyServed, 1, 2);
  h.lastContactMs = DateTime{2026, 12, 13, 6, 5, 9}.epochMs();
  h.lastReason = "1 of 3 files failed";
  h.lastFiles = 2;
  h.lastBytes = 20480;
  h.successRate30 = 0.967;
  // A row with only a name and code shows "-" for unknown values, an empty reason and 0 for the
  // counts.
  rows = {h, LocationHealth{.code = "S2", .name = "South"}};
  page.load();

  ASSERT_EQ(page.healthList.rowCount(), 2);
  // A success rate of 0.967 shows as "97 %" (96.7 rounded). The contact time drops its seconds,
  // and one day without data shows the last data day as the day before today.
  EXPECT_EQ(page.healthList.row(1).cells,
            (std::vector<std::string>{"North (N1)", "13-12-2026 06:05", "12-12-2026", "1", "Partly served",
                                      "1 of 3 files failed", "2", "20480", "97 %", "2"}));
  // A location the history does not know yet: dashes where nothing is known.
  EXPECT_EQ(page.healthList.row(2).cells,
            (std::vector<std::string>{"South (S2)", "-", "-", "-", "-", "", "0", "0", "-", "0"}));
  EXPECT_EQ(page.healthList.columns.at(8).header, "Success 30 d");

  // setLanguage relabels the rows already loaded and the headers without another load.
  page.setLanguage("NL");
  EXPECT_EQ(page.healthList.cell(1, 5), "Deels bediend");
  EXPECT_EQ(page.healthList.columns.at(0).header, "Lokatie");
  EXPECT_EQ(page.stripTitle.caption, "Laatste 60 oproepen");
}

TEST_F(OverviewPageTest, EachRowIsColouredByHealth) {
  struct Case {
    LocationHealth h;
    Health colour;
  };
  // By example, a failure or stale data gives Bad, even when the last call was served. A partly
  // served or stopped call, or any zero-count alarm, gives Warn. A served call, or known data with
  // no result yet, gives Good. With nothing known the result is Unknown.
  const std::vector<Case> cases = {
      {health("a", "1", SessionResult::Served, 0), Health::Good},
      {health("b", "2", SessionResult::Served, 0, 1), Health::Warn},  // zero-count alarm
      {health("c", "3", SessionResult::PartlyServed, 0), Health::Warn},
      {health("d", "4", SessionResult::Stopped, 0), Health::Warn},
      {health("e", "5", SessionResult::Failed, 0), Health::Bad},
      {health("f", "6", SessionResult::Served, 5, 0, true), Health::Bad},  // stale, though served
      {health("g", "7", std::nullopt, 1), Health::Good},                   // seeded from the data folder
      {health("h", "8", std::nullopt, std::nullopt), Health::Unknown},
  };
  for (const Case& c : cases) rows.push_back(c.h);
  page.load();
  ASSERT_EQ(page.rowHealth.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].h.name);
    EXPECT_EQ(page.rowHealth[i], cases[i].colour);
  }
}

TEST_F(OverviewPageTest, SortsByAColumnAndTurnsTheOrderOnASecondClick) {
  rows = {health("Bravo", "B", SessionResult::Failed, 9), health("Alpha", "A", SessionResult::Served, 0),
          health("Delta", "D", std::nullopt, std::nullopt),
          health("Charlie", "C", SessionResult::Stopped, 3)};
  // Straight after load, the rows are in name order.
  page.load();
  EXPECT_EQ(column(page.healthList, 1),
            (std::vector<std::string>{"Alpha (A)", "Bravo (B)", "Charlie (C)", "Delta (D)"}));

  // The first click sorts ascending, with an unknown "-" before 0. The second click on the same
  // column reverses the order, and the unknown moves to the end.
  page.sortBy(OverviewPage::ColDaysWithout);
  EXPECT_EQ(column(page.healthList, 4), (std::vector<std::string>{"-", "0", "3", "9"}));
  page.sortBy(OverviewPage::ColDaysWithout);
  EXPECT_FALSE(page.sortAscending);
  EXPECT_EQ(column(page.healthList, 4), (std::vector<std::string>{"9", "3", "0", "-"}));
  // Bravo, with 9 days and a failure, now comes first, and its Bad colour came with it.
  EXPECT_EQ(page.rowHealth.front(), Health::Bad);  // colours move with their rows

  // A new column starts ascending again; results sort Served, Stopped, Failed, with the unknown
  // last.
  page.sortBy(OverviewPage::ColResult);
  EXPECT_EQ(column(page.healthList, 5), (std::vector<std::string>{"Served", "Stopped", "Failed", "-"}));

  // The chosen location stays chosen through a new sort and a new load.
  page.select(2);
  const std::string chosen = page.location(2)->code;
  page.sortBy(OverviewPage::ColResult);
  page.load();
  ASSERT_NE(page.location(page.healthList.selectedRow()), nullptr);
  EXPECT_EQ(page.location(page.healthList.selectedRow())->code, chosen);
  EXPECT_FALSE(page.sortAscending);  // a new load keeps the order the operator chose
}

TEST_F(OverviewPageTest, ChartSpansSixtyDaysWithGapsAndAlarmMarks) {
  rows = {health("North", "N1", SessionResult::Served, 0)};
  // Each entry gives a day, the CI and CO totals and an alarm flag. The 60 slots run from kToday -
  // 59 to kToday, so a day maps to slot day - (kToday - 59). For example, kToday - 2 maps to 57.
  // Days with no entry, or without totals, are nullopt.
  days = {{kToday - 59, 100, 90, false},
          {kToday - 2, 40, 30, true},
          {kToday - 1, std::nullopt, std::nullopt, false},  // a row without totals is a gap too
          {kToday, 120, 110, false}};
  page.load();
  page.select(1);
  EXPECT_EQ(askedCode, "N1");

  const LineChart& c = page.dayChart;
  EXPECT_TRUE(c.visible);
  ASSERT_EQ(c.labels.size(), 60u);
  EXPECT_EQ(c.labels.front(), "15-10");
  EXPECT_EQ(c.labels.back(), "13-12");
  ASSERT_EQ(c.series.size(), 2u);
  EXPECT_EQ(c.series[0].name, "CI");
  EXPECT_EQ(c.series[1].name, "CO");
  const auto& ci = c.series[0].values;
  ASSERT_EQ(ci.size(), 60u);
  EXPECT_EQ(ci[0], 100.0);
  EXPECT_EQ(ci[1], std::nullopt);
  EXPECT_EQ(ci[57], 40.0);
  EXPECT_EQ(ci[58], std::nullopt);
  EXPECT_EQ(ci[59], 120.0);
  EXPECT_EQ(c.series[1].values[59], 110.0);
  std::vector<size_t> marked;
  for (size_t i = 0; i < c.marked.size(); ++i)
    if (c.marked[i]) marked.push_back(i);
  // Only the alarm flag of kToday - 2 marks a slot, which is slot 57.
  EXPECT_EQ(marked, std::vector<size_t>{57});

  // Row 0 does not exist, so selecting it hides the chart.
  page.select(0);
  EXPECT_FALSE(page.dayChart.visible);
}

TEST_F(OverviewPageTest, StripShowsTheLastSixtyCallsOldestFirst) {
  rows = {health("North", "N1", SessionResult::Served, 0)};
  // 62 calls, newest first as a query may give them: the two oldest fall off.
  for (int i = 61; i >= 0; --i)
    calls.push_back({int64_t{1000} * i, i == 61 ? SessionResult::Stopped
                                                : (i < 2 ? SessionResult::Failed : SessionResult::Served)});
  page.load();
  page.select(1);
  ASSERT_EQ(page.strip.results.size(), 60u);
  EXPECT_EQ(page.strip.results.front(), SessionResult::Served);
  EXPECT_EQ(page.strip.results.back(), SessionResult::Stopped);
}

// Without a source, load and select leave the list empty and the chart hidden, yet all ten columns
// are still built.
TEST(OverviewPageSource, WithoutASourceThePageIsEmpty) {
  OverviewPage page;
  page.setLanguage("DL");
  page.load();
  page.select(1);
  EXPECT_EQ(page.healthList.rowCount(), 0);
  EXPECT_FALSE(page.dayChart.visible);
  EXPECT_EQ(page.healthList.columns.size(), 10u);
}

}  // namespace
}  // namespace vz::test
