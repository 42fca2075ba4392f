// The run model shown in the controls, and the operator's run options taken back.
#include <algorithm>
#include <string>
#include <vector>

#include "base/App.h"
#include "base/Language.h"
#include "collect/LineReport.h"
#include "status/ResultText.h"
#include "ui/MainWindow.h"

namespace vz {

namespace {

// Text for the Result column of a location whose mark is NotCalled, picked by language through
// Text5::in.
const Text5 kNotCalled{"Niet opgeroepen", "Not called", "Nicht angerufen", "Non appel\xC3\xA9",
                       "Non chiamato"};
// The start button's caption while this window has a run on and the run model's stopText is empty;
// showRun picks between this and the next text.
const Text5 kRunStarted{"Stop", "Stop", "Anschlag", "Arr\xC3\xAAt", "Arresto"};
const Text5 kStopPressed{"Start", "Start", "Anfang",
                         "D\xC3\xA9"
                         "but",
                         "Inizio"};

// showRun writes only these six columns of the location list (1-based, as putCell takes them);
// they line up with the Files, OK, Failed, # Calls, "-" and Result headings of the location
// columns.
constexpr int kColFiles = 4;
constexpr int kColStored = 5;
constexpr int kColFailed = 6;
constexpr int kColCalls = 7;
constexpr int kColStatus = 8;
constexpr int kColResult = 9;

// Writes a cell only when it differs: every write makes the view render the list again.
void putCell(ListView& list, int row, int column, const std::string& value) {
  if (list.cell(row, column) != value) list.setCell(row, column, value);
}

// Makes the list hold exactly `rows` rows of the given cells, touching only what differs.
template <typename Row, typename Cells>
void showRows(ListView& list, const std::vector<Row>& rows, Cells cellsOf) {
  // Surplus rows go first: with none wanted the list is cleared in one call, otherwise rows are
  // removed from the end so the rows kept keep their numbers. Example: 5 shown and 3 wanted
  // removes row 5, then row 4.
  const int wanted = static_cast<int>(rows.size());
  if (list.rowCount() > wanted) {
    if (wanted == 0) {
      list.clearRows();
    } else {
      while (list.rowCount() > wanted) list.removeRow(list.rowCount());
    }
  }
  // A row past the current count is appended with its first cell, then every cell goes through
  // putCell, so an unchanged cell is never rewritten; cellsOf must return at least one cell.
  for (int r = 1; r <= wanted; ++r) {
    const std::vector<std::string> cells = cellsOf(rows[static_cast<size_t>(r - 1)]);
    if (r > list.rowCount()) list.addRow(cells[0]);
    for (size_t c = 0; c < cells.size(); ++c) putCell(list, r, static_cast<int>(c) + 1, cells[c]);
  }
}

// Cell order follows the file list's columns: listed name, stored name, received mark, import,
// time, size, packets out, packets in, upload; the import cell is still filled though showTexts
// gives that column zero width.
std::vector<std::string> fileCells(const FileRow& f) {
  return {f.listed, f.stored, f.mark, f.import, f.time, f.size, f.packetsSent, f.packetsReceived, f.uploaded};
}

// "V" only for a location served in full: files that failed or were never fetched (a
// stop in the middle) say so even before the run has judged the location.
std::string markText(const LocationTally& t) {
  // A judged result always wins over the mark. For a Served mark, any failed file gives the
  // partly-served mark; otherwise fewer handled than listed (files 10, stored 8, failed 0) gives
  // the stopped mark. Open gives an empty cell.
  if (t.result) return resultMark(*t.result);
  switch (t.mark) {
    case LocationMark::Failed:
      return "X";
    case LocationMark::Served:
      if (t.failed > 0) return resultMark(SessionResult::PartlyServed);
      if (t.stored + t.failed < t.files) return resultMark(SessionResult::Stopped);
      return "V";
    case LocationMark::NotCalled:
      return "-";
    case LocationMark::Open:
      break;
  }
  return {};
}

// Empty until the location is judged; then the result text with its attempt, any mail or upload
// failure note, and ": reason" only when a reason was kept.
std::string resultCell(const LocationTally& t, const std::string& language) {
  if (t.mark == LocationMark::NotCalled) return kNotCalled.in(language);
  if (!t.result) return {};
  std::string text =
      resultText(*t.result, t.attempt, language) + deliveryText(t.mailFailed, t.uploadFailed, language);
  if (!t.reason.empty()) text += ": " + t.reason;
  return text;
}

std::vector<std::string> logCells(const LogEntry& e) {
  return {e.stamp, e.text};
}

}  // namespace

// Judged by the result when there is one, else by the mark alone; locationFrameCaption uses this
// for its failed count.
bool shownAsFailed(const LocationTally& t) {
  return t.result ? *t.result == SessionResult::Failed : t.mark == LocationMark::Failed;
}

// Copies the whole run model into the controls: the current location's files and log, every
// location's tally, counters, clock texts, progress, status, button states and run options. It
// runs after every report, so the costly list writes go through putCell and showRows.
void MainWindow::showRun() {
  const RunModel& run = m_app.run;
  showRows(fileList, run.current.files, fileCells);
  showRows(runLog, run.current.log, logCells);
  // The selection is pushed only when the model's choice moves; a number past the list's rows
  // clears it (row 0).
  if (run.selectedFile != m_shownFile) {
    m_shownFile = run.selectedFile;
    fileList.select(run.selectedFile <= fileList.rowCount() ? run.selectedFile : 0);
  }

  // tallies is indexed by location number with slot 0 unused, so its size minus one is the last
  // location. Example: 12 rows and 9 tallies updates rows 1 to 8.
  const int locations = std::min(locationList.rowCount(), static_cast<int>(run.tallies.size()) - 1);
  for (int i = 1; i <= locations; ++i) {
    const LocationTally& t = run.tallies[static_cast<size_t>(i)];
    putCell(locationList, i, kColFiles, std::to_string(t.files));
    putCell(locationList, i, kColStored, std::to_string(t.stored));
    putCell(locationList, i, kColFailed, std::to_string(t.failed));
    putCell(locationList, i, kColCalls, std::to_string(t.calls));
    putCell(locationList, i, kColStatus, markText(t));
    putCell(locationList, i, kColResult, resultCell(t, m_app.settings.language));
  }
  locationFrame.caption = locationFrameCaption();

  // The counters appear with the first exchange; until then the boxes stay as they are.
  const SessionCounters& c = run.counters;
  // m_shownCounters holds the values last written; a change in any one of the four rewrites all
  // four boxes.
  if (c.packetsTotal != m_shownCounters.packetsTotal || c.packetsSent != m_shownCounters.packetsSent ||
      c.packetsReceived != m_shownCounters.packetsReceived || c.fileSize != m_shownCounters.fileSize) {
    m_shownCounters = c;
    packetsTotal.text = std::to_string(c.packetsTotal);
    packetsSent.text = std::to_string(c.packetsSent);
    packetsReceived.text = std::to_string(c.packetsReceived);
    fileSize.text = std::to_string(c.fileSize);
  }
  loggerClock.text = run.texts.loggerTime;
  systemClock.text = run.texts.systemTime;
  totalTime.text = run.texts.totalTime;
  fileType.text = run.texts.fileType;
  accessTime.text = run.texts.accessTime;

  progressBar.visible = run.progress.visible;
  progressBar.min = run.progress.min;
  progressBar.max = run.progress.max;
  progressBar.value = run.progress.value;
  statusLine.caption = run.statusLine;
  statusLine.visible = run.statusVisible;

  startButton.enabled = run.startAllowed;
  closeButton.enabled = run.closeAllowed;
  toolbar.enabled = run.toolbarAllowed;
  // Only while this window has a run on; startOrStop puts "Start" back once the run returns.
  if (m_inRun)
    startButton.caption = (run.stopText.empty() ? kRunStarted : kStopPressed).in(m_app.settings.language);

  wholeYear.checked = run.options.wholeYear;
  keepLoggerNames.checked = run.options.keepListedNames;
  fileMask.text = run.options.mask;
  filePath.text = run.options.filePath;
  serialPort.text = run.options.port;
  // A port not among the list's items stays as typed text with no item selected (-1).
  const auto port = std::find(serialPort.items.begin(), serialPort.items.end(), run.options.port);
  serialPort.listIndex =
      port == serialPort.items.end() ? -1 : static_cast<int>(port - serialPort.items.begin());
}

// A report for a location not on display is only kept in offDisplay by its number (dropped when
// out of range) and the model stays as it is; a report for the shown location replaces the model's
// per-location parts before the redraw.
void MainWindow::showReport(const LocationReport& report) {
  RunModel& run = m_app.run;
  if (report.nr != shownLocation) {
    if (report.nr > 0 && static_cast<size_t>(report.nr) < offDisplay.size())
      offDisplay[static_cast<size_t>(report.nr)] = report.progress;
    showRun();
    return;
  }
  run.location = report.nr;
  run.current = report.progress;
  run.counters = report.counters;
  run.texts = report.texts;
  run.progress = report.step;
  run.statusLine = report.statusLine;
  run.statusVisible = report.statusVisible;
  run.selectedFile = report.selectedFile;
  showRun();
}

// The reverse of the end of showRun: the five option controls are read back into the run model, so
// the next showRun writes the same values back.
void MainWindow::takeRunOptions() {
  RunOptions& o = m_app.run.options;
  o.wholeYear = wholeYear.checked;
  o.keepListedNames = keepLoggerNames.checked;
  o.mask = fileMask.text;
  o.filePath = filePath.text;
  o.port = serialPort.text;
}

}  // namespace vz
