/*
 * Builds the status site's HTML pages from a SiteInput: an index with one sortable table row per
 * location, and a page per location with its cells, a daily chart and a call strip. Both pages
 * share `head`, which sets the page language and a meta refresh of kSiteRefreshSeconds, and both
 * share `summary`. Fixed words come from the five-language Text5 tables through
 * `.in(site.language)`. Row and cell text passes through htmlEscaped; the SVG from SiteCharts is
 * inserted as markup. Location pages live in "loc/", so the index links down with locationPagePath
 * and each location page links back up with "../index.html".
 */
#include "status/SitePages.h"

#include <cstdio>
#include <span>

#include "base/Language.h"
#include "platform/DateTime.h"
#include "status/HtmlText.h"
#include "status/OverviewWords.h"
#include "status/SiteCharts.h"

namespace vz {

namespace {

// A literal is split right after a hex escape so that a following letter that is also a hex digit
// is not read into the escape.
const Text5 kTitle{"VERuzudive: overzicht", "VERuzudive: overview",
                   "VERuzudive: \xC3\x9C"
                   "bersicht",
                   "VERuzudive : vue d'ensemble", "VERuzudive: panoramica"};
const Text5 kUpdated{"Bijgewerkt", "Updated", "Aktualisiert", "Mis \xC3\xA0 jour", "Aggiornato"};
const Text5 kLocations{"lokaties", "locations", "Ablageorte", "locations", "posizioni"};
const Text5 kStaleCount{"zonder nieuwe data", "without new data", "ohne neue Daten",
                        "sans nouvelles donn\xC3\xA9"
                        "es",
                        "senza dati nuovi"};
const Text5 kStaleMark{"geen nieuwe data", "no new data", "keine neuen Daten",
                       "pas de nouvelles donn\xC3\xA9"
                       "es",
                       "nessun dato nuovo"};
const Text5 kBack{"Terug naar het overzicht", "Back to the overview",
                  "Zur\xC3\xBC"
                  "ck zur \xC3\x9C"
                  "bersicht",
                  "Retour \xC3\xA0 la vue d'ensemble", "Torna alla panoramica"};

// The row classes here must match what healthClass returns, "n" right-aligns the columns `numeric`
// picks, and "stale" styles staleMark.
const char* const kStyle =
    "body{font-family:sans-serif;margin:1em;color:#222}"
    "table{border-collapse:collapse}th,td{padding:3px 8px;border-bottom:1px solid #ddd;text-align:left}"
    "th{cursor:pointer;background:#eee;user-select:none}td.n{text-align:right}"
    "tr.good td:first-child{border-left:8px solid #2e8b3a}tr.warn td:first-child{border-left:8px solid "
    "#e0a000}"
    "tr.bad td:first-child{border-left:8px solid #c8202a}tr.unknown td:first-child{border-left:8px solid "
    "#ccc}"
    "tr.bad{background:#fbe9ea}tr.warn{background:#fff6dc}.stale{color:#c8202a;font-weight:bold}"
    "svg{max-width:100%;font-size:11px}";

// Sorts the table by the clicked column's data-sort values; a second click turns it round.
const char* const kSortScript =
    "document.querySelectorAll('#overview th').forEach(function(th,col){th.addEventListener('click',"
    "function(){var body=document.querySelector('#overview tbody');var up=th.dataset.dir!=='up';"
    "document.querySelectorAll('#overview th').forEach(function(h){delete h.dataset.dir;});"
    "th.dataset.dir=up?'up':'down';var rows=Array.prototype.slice.call(body.rows);"
    "rows.sort(function(a,b){var x=a.cells[col].dataset.sort,y=b.cells[col].dataset.sort;"
    "var nx=parseFloat(x),ny=parseFloat(y);var c=(!isNaN(nx)&&!isNaN(ny))?nx-ny:x.localeCompare(y);"
    "return up?c:-c;});rows.forEach(function(r){body.appendChild(r);});});});";

// Gives the value for the html lang attribute; Lang::UK leaves the switch and gets "en".
const char* htmlLang(const std::string& language) {
  switch (langOf(language)) {
    case Lang::NL:
      return "nl";
    case Lang::DL:
      return "de";
    case Lang::FR:
      return "fr";
    case Lang::IT:
      return "it";
    case Lang::UK:
      break;
  }
  return "en";
}

// The result becomes a tr or h1 class, so it must match a selector in kStyle; Health::Unknown
// leaves the switch and gets "unknown".
const char* healthClass(Health h) {
  switch (h) {
    case Health::Good:
      return "good";
    case Health::Warn:
      return "warn";
    case Health::Bad:
      return "bad";
    case Health::Unknown:
      break;
  }
  return "unknown";
}

// Keeps only the first five characters of the time, which is hours and minutes when formatHhMmSs
// gives "HH:MM:SS" (for example "14:07:33" becomes "14:07").
std::string timeText(int64_t ms) {
  const DateTime t = DateTime::fromEpochMs(ms);
  return formatDdMmYyyy(t) + " " + formatHhMmSs(t).substr(0, 5);
}

// Every page reloads itself after kSiteRefreshSeconds (180), so a browser left open follows each
// rewrite. Only the title is escaped, because kStyle is fixed markup.
std::string head(const SiteInput& site, const std::string& title) {
  return "<!DOCTYPE html>\n<html lang=\"" + std::string(htmlLang(site.language)) +
         "\"><head><meta charset=\"utf-8\"><meta http-equiv=\"refresh\" content=\"" +
         std::to_string(kSiteRefreshSeconds) +
         "\"><meta name=\"viewport\" content=\"width=device-width,initial-scale=1\"><title>" +
         htmlEscaped(title) + "</title><style>" + kStyle + "</style></head><body>\n";
}

// The value a column sorts by: numbers where the column holds one, else its text.
std::string sortKey(const LocationHealth& h, size_t column, const std::string& cell) {
  // A missing optional sorts as "-1", below any non-negative value, so rows without that value
  // gather at one end.
  auto opt = [](const auto& v) { return v ? std::to_string(*v) : std::string("-1"); };
  // Time and day columns sort by their raw numbers, not by their formatted text, so dates order by
  // time. Columns not listed (0, 4, 5 and any past 9) sort by the text they show.
  switch (column) {
    case 1:
      return opt(h.lastContactMs);
    case 2:
      return opt(h.lastDataDay);
    case 3:
      return opt(h.daysWithoutData);
    case 6:
      return std::to_string(h.lastFiles);
    case 7:
      return std::to_string(h.lastBytes);
    case 8:
      return h.successRate30 ? std::to_string(*h.successRate30) : "-1";
    case 9:
      return std::to_string(h.zeroAlarms7);
    default:
      return cell;
  }
}

// Only column 3 and columns 6 and up are right-aligned; columns 1 and 2 sort by number but stay
// left-aligned.
bool numeric(size_t column) {
  return column == 3 || column >= 6;
}

std::string staleMark(const SiteInput& site) {
  return " <span class=\"stale\">" + htmlEscaped(kStaleMark.in(site.language)) + "</span>";
}

// Counts stale rows over the whole list and returns one paragraph with the update time, the number
// of locations and the number of stale ones.
std::string summary(const SiteInput& site) {
  int stale = 0;
  for (const LocationHealth& h : site.rows) stale += h.stale ? 1 : 0;
  return "<p>" + htmlEscaped(kUpdated.in(site.language)) + ": " + timeText(site.nowMs) + " &middot; " +
         std::to_string(site.rows.size()) + " " + htmlEscaped(kLocations.in(site.language)) + ", " +
         std::to_string(stale) + " " + htmlEscaped(kStaleCount.in(site.language)) + "</p>\n";
}

}  // namespace

// Turns a location code into a unique file name. Each byte outside letters, digits, "-" and "_"
// becomes "~" plus two uppercase hex digits. The cast to unsigned char keeps bytes of 0x80 and up
// positive before the shift. "A B" gives "loc/A~20B.html". Because "~" itself is escaped, two
// different codes never give the same name.
std::string locationPagePath(const std::string& code) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string name = "loc/";
  for (const char c : code) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || c == '-' || c == '_') {
      name += c;
    } else {
      name += '~';
      name += kHex[u >> 4];
      name += kHex[u & 15];
    }
  }
  return name + ".html";
}

// Rows come out in site.rows order; the client-side sort script reorders them without changing
// this file.
std::string indexHtml(const SiteInput& site) {
  const std::string title = kTitle.in(site.language);
  std::string html = head(site, title) + "<h1>" + htmlEscaped(title) + "</h1>\n" + summary(site);
  html += "<table id=\"overview\"><thead><tr>";
  for (const Text5& t : overviewColumnTitles()) html += "<th>" + htmlEscaped(t.in(site.language)) + "</th>";
  html += "</tr></thead><tbody>\n";
  for (const LocationHealth& h : site.rows) {
    const std::vector<std::string> cells = overviewCells(h, site.language);
    // data-code and data-stale carry the row's identity and stale flag, so the page's data can be
    // read without parsing the cell text.
    html += "<tr class=\"" + std::string(healthClass(healthOf(h))) + "\" data-code=\"" + htmlEscaped(h.code) +
            "\" data-stale=\"" + (h.stale ? "1" : "0") + "\">";
    // The cell index c is also the column position that sortKey, `numeric` and the stale check
    // use, so overviewCells must keep the same column order as overviewColumnTitles.
    for (size_t c = 0; c < cells.size(); ++c) {
      html += "<td" + std::string(numeric(c) ? " class=\"n\"" : "") + " data-sort=\"" +
              htmlEscaped(sortKey(h, c, cells[c])) + "\">";
      // The link is relative to the site's root folder, where index.html is written.
      if (c == 0)
        html += "<a href=\"" + locationPagePath(h.code) + "\">" + htmlEscaped(cells[c]) + "</a>";
      else
        html += htmlEscaped(cells[c]);
      // The stale mark goes only into column 3, next to the days-without-data value.
      if (c == 3 && h.stale) html += staleMark(site);
      html += "</td>";
    }
    html += "</tr>\n";
  }
  // The script comes after the table, so its querySelectorAll finds the header and the rows when
  // it runs.
  html += "</tbody></table>\n<p><a href=\"status.json\">status.json</a></p>\n<script>";
  return html + kSortScript + "</script>\n</body></html>\n";
}

// cells[0], the location's name, is used as both the page title and the heading, so overviewCells
// must return at least one cell.
std::string locationHtml(const SiteInput& site, const LocationHealth& row, const std::vector<DayTotals>& days,
                         const std::vector<CallMark>& calls) {
  const std::vector<std::string> cells = overviewCells(row, site.language);
  std::string html = head(site, cells[0]) + "<p><a href=\"../index.html\">" +
                     htmlEscaped(kBack.in(site.language)) + "</a></p>\n<h1 class=\"" +
                     healthClass(healthOf(row)) + "\">" + htmlEscaped(cells[0]) + "</h1>\n" + summary(site);
  html += "<table id=\"location\">";
  const std::span<const Text5> titles = overviewColumnTitles();
  // Starts at 1 because the name is already the heading. The loop stops at whichever is shorter,
  // the cells or the titles, so an extra cell never indexes past the titles.
  for (size_t c = 1; c < cells.size() && c < titles.size(); ++c) {
    html += "<tr><th>" + htmlEscaped(titles[c].in(site.language)) + "</th><td>" + htmlEscaped(cells[c]);
    if (c == 3 && row.stale) html += staleMark(site);
    html += "</td></tr>";
  }
  html += "</table>\n";
  // Each caption is used twice: once as the h2 text and once as the title inside the SVG.
  const std::string chart = kOverviewChartCaption.in(site.language);
  const std::string strip = kOverviewStripCaption.in(site.language);
  html += "<h2>" + htmlEscaped(chart) + "</h2>\n" + countChartSvg(days, chart) + "\n";
  html += "<h2>" + htmlEscaped(strip) + "</h2>\n" + callStripSvg(calls, strip) + "\n";
  return html + "</body></html>\n";
}

}  // namespace vz
