/*
 * Draws the two inline SVG images of the status pages. One is a line chart of daily CI and CO
 * totals with a red dot on each zero-count alarm day. The other is a strip of coloured cells, one
 * per recent call. The chart draws its plot area inside fixed margins of a 720 by 220 viewBox. The
 * strip takes its cell colours from the health levels.
 */
#include "status/SiteCharts.h"

#include <algorithm>
#include <charconv>

#include "platform/DateTime.h"
#include "status/HtmlText.h"
#include "status/OverviewWords.h"

namespace vz {

namespace {

constexpr double kWidth = 720;
constexpr double kHeight = 220;
constexpr double kLeft = 56;
constexpr double kRight = 10;
constexpr double kTop = 24;  // room for the legend above the lines
constexpr double kBottom = 30;

// As printf's "%.1f" writes it, without going through the C library's formatting.
std::string number(double v) {
  char text[32];
  // to_chars does not use the C locale, so a locale with a decimal comma cannot change the
  // coordinates.
  const std::to_chars_result end = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 1);
  return std::string(text, end.ptr);
}

const char* colourOf(Health h) {
  switch (h) {
    case Health::Good:
      return "#2e8b3a";
    case Health::Warn:
      return "#e0a000";
    case Health::Bad:
      return "#c8202a";
    case Health::Unknown:
      break;
  }
  return "#999999";
}

// One polyline per run of days that have a total.
std::string lines(const std::vector<DayTotals>& days, bool in, double top, const char* colour) {
  // Each day gets an equal slot and its point sits at the slot centre. The max with 1 avoids
  // dividing by zero for an empty list.
  const double step = (kWidth - kLeft - kRight) / static_cast<double>(std::max<size_t>(1, days.size()));
  const double plot = kHeight - kTop - kBottom;
  std::string svg;
  std::string points;
  auto flush = [&] {
    if (!points.empty())
      svg += "<polyline fill=\"none\" stroke-width=\"2\" stroke=\"" + std::string(colour) + "\" points=\"" +
             points + "\"/>";
    points.clear();
  };
  for (size_t k = 0; k < days.size(); ++k) {
    const std::optional<int64_t> v = in ? days[k].ci : days[k].co;
    // A day without a total ends the current polyline, so a gap shows instead of a segment
    // bridging it.
    if (!v) {
      flush();
      continue;
    }
    const double x = kLeft + step * (static_cast<double>(k) + 0.5);
    // SVG y grows downward, so the value is measured up from the plot bottom: with top 200 and a
    // value of 50, y is 24 + 166 − 41.5 = 148.5.
    const double y = kTop + plot - plot * static_cast<double>(*v) / top;
    points += (points.empty() ? "" : " ") + number(x) + "," + number(y);
  }
  flush();
  return svg;
}

std::string shortDay(int64_t day) {
  return formatDdMmYyyy(DateTime::fromDayNumber(day)).substr(0, 5);
}

}  // namespace

std::string countChartSvg(const std::vector<DayTotals>& days, const std::string& title) {
  int64_t highest = 0;
  for (const DayTotals& d : days) highest = std::max({highest, d.ci.value_or(0), d.co.value_or(0)});
  // An empty or all-zero chart is scaled to 1, which avoids dividing by zero and leaves every line
  // on the base.
  const double top = highest > 0 ? static_cast<double>(highest) : 1.0;
  const double base = kHeight - kBottom;
  const double step = (kWidth - kLeft - kRight) / static_cast<double>(std::max<size_t>(1, days.size()));

  std::string svg = "<svg class=\"counts\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " +
                    number(kWidth) + " " + number(kHeight) + "\" role=\"img\"><title>" + htmlEscaped(title) +
                    "</title>";
  svg += "<line x1=\"" + number(kLeft) + "\" y1=\"" + number(base) + "\" x2=\"" + number(kWidth - kRight) +
         "\" y2=\"" + number(base) + "\" stroke=\"#555\"/>";
  svg += "<line x1=\"" + number(kLeft) + "\" y1=\"" + number(kTop) + "\" x2=\"" + number(kLeft) + "\" y2=\"" +
         number(base) + "\" stroke=\"#555\"/>";
  svg += "<text x=\"" + number(kLeft - 4) + "\" y=\"" + number(kTop + 10) + "\" text-anchor=\"end\">" +
         std::to_string(highest) + "</text>";
  svg += "<text x=\"" + number(kLeft - 4) + "\" y=\"" + number(base) + "\" text-anchor=\"end\">0</text>";
  // Day labels go under days 0, 10, 20 and so on, each showing the first five characters of its
  // date text.
  for (size_t k = 0; k < days.size(); k += 10)
    svg += "<text x=\"" + number(kLeft + step * (static_cast<double>(k) + 0.5)) + "\" y=\"" +
           number(kHeight - 10) + "\" text-anchor=\"middle\">" + shortDay(days[k].day) + "</text>";
  svg += lines(days, true, top, "#1f5fbf");
  svg += lines(days, false, top, "#7a3fb0");
  for (size_t k = 0; k < days.size(); ++k)
    if (days[k].zeroAlarm)
      svg += "<circle class=\"alarm\" cx=\"" + number(kLeft + step * (static_cast<double>(k) + 0.5)) +
             "\" cy=\"" + number(base) + "\" r=\"4\" fill=\"#c8202a\"/>";
  svg += "<text x=\"" + number(kWidth - kRight) +
         "\" y=\"14\" text-anchor=\"end\"><tspan fill=\"#1f5fbf\">CI</tspan> <tspan "
         "fill=\"#7a3fb0\">CO</tspan></text>";
  return svg + "</svg>";
}

std::string callStripSvg(const std::vector<CallMark>& calls, const std::string& title) {
  constexpr double kCell = 12;
  // One 12-unit cell per call, drawn 11 wide to leave a gap. An empty list still gets one cell's
  // width.
  const double width = std::max<double>(kCell, kCell * static_cast<double>(calls.size()));
  std::string svg = "<svg class=\"calls\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " +
                    number(width) + " 20\" width=\"" + number(width) +
                    "\" height=\"20\" role=\"img\"><title>" + htmlEscaped(title) + "</title>";
  for (size_t k = 0; k < calls.size(); ++k)
    svg += "<rect x=\"" + number(kCell * static_cast<double>(k)) + "\" y=\"0\" width=\"" + number(kCell - 1) +
           "\" height=\"20\" fill=\"" + colourOf(healthOf(calls[k].result)) + "\"/>";
  return svg + "</svg>";
}

}  // namespace vz
