/*
 * Shows a file's text and, for a count file, a chart of its counts per interval, with every
 * caption in the chosen language. loadFile and loadCounts work independently. loadFile replaces
 * the content text only when the read succeeds. loadCounts always starts by emptying and hiding
 * the chart and raising its revision. It shows the chart again only when the lines parse as a
 * trend count file with at least one interval.
 */
#include "ui/FileViewer.h"

#include <algorithm>

#include "base/Language.h"
#include "base/TextFile.h"
#include "data/CountFile.h"

namespace vz {

namespace {
const Text5 kCaption{"Bekijk bestand", "View file", "Betrachten datenblock", "Dossier de vue",
                     "Lima di vista"};
const Text5 kClose{"Sluiten", "Close", "Schließen", "Fin", "Fine"};
const Text5 kCounts{"Tellingen per interval", "Counts per interval", "Zählungen pro Intervall",
                    "Comptages par intervalle", "Conteggi per intervallo"};
const Text5 kFileName{"Bestandnaam:", "Filename:", "Dateiname:", "Nom de fichier:", "Nome di schedario:"};
}  // namespace

FileViewer::FileViewer(const std::string& language) {
  countsChart.title = kCounts.in(language);
  caption = kCaption.in(language);
  closeButton.caption = kClose.in(language);
  fileNameLabel.caption = kFileName.in(language);
  // The name box displays the file name but takes no input.
  fileName.enabled = false;
}

bool FileViewer::loadFile(const std::string& path, std::string& error) {
  std::error_code ec;
  std::string text;
  if (!readTextFile(path, text, ec)) {
    error = ec.message();
    return false;
  }
  // Content is replaced only on success; after a failed read the previous text stays.
  content.text = std::move(text);
  return true;
}

namespace {
constexpr int kMaxChartChannels = 64;
}  // namespace

void FileViewer::loadCounts(const std::string& path, int channels) {
  std::vector<std::string> lines;
  countsChart.labels.clear();
  countsChart.series.clear();
  countsChart.visible = false;
  // The revision rises on every reload, including one that ends with the chart empty and hidden.
  ++countsChart.revision;
  if (channels <= 0 || !readNonBlankLines(path, lines)) return;
  // Every channel the file holds is charted, also beyond the location's own setting.
  channels = std::min(std::max(2 * sensorSetsHeld(lines), channels), kMaxChartChannels);
  const CountFile file = parseCountLines(lines, channels);
  // A file that is not a trend file, or has no intervals, leaves the chart cleared and hidden.
  if (!file.trend || file.intervals.empty()) return;
  countsChart.series.resize(static_cast<size_t>(channels));
  for (int j = 0; j < channels; ++j) countsChart.series[static_cast<size_t>(j)].name = std::to_string(j + 1);
  for (const CountInterval& interval : file.intervals) {
    countsChart.labels.push_back(interval.time);
    for (size_t j = 0; j < interval.counts.size(); ++j) {
      const auto& count = interval.counts[j];
      // A missing count becomes nullopt, a gap in that channel's line rather than a zero.
      countsChart.series[j].values.push_back(count ? std::optional<double>(static_cast<double>(*count))
                                                   : std::nullopt);
    }
  }
  countsChart.visible = true;
}

}  // namespace vz
