/*
 * Finds, reads and steps through session log files for the viewer. sessionLogNames lists a
 * folder's SL*.log files in case-insensitive order, and setFileListFolder keeps that list with
 * first, last and current indexes. showCurrent passes the current name to showFile, which puts the
 * path into the file box and has readShownFile parse it into the header box and one entries row
 * per coded line. openFile lets a dialog choice replace the walked folder, and print hands the
 * shown header, path and rows to PrintSessionLog.
 */
#include "ui/SessionLogViewer.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "base/App.h"
#include "base/Ascii.h"
#include "base/ErrorLog.h"
#include "base/Language.h"
#include "base/ProgramFolder.h"
#include "base/TextFile.h"
#include "config/PathChecks.h"
#include "ui/SessionLogReport.h"

namespace vz {

namespace fs = std::filesystem;

namespace {

const Text5 kCaption{"Sessie log Overzicht", "Session log view", "Session übersicht",
                     "Vue de notation de session", "Vista del ceppo di sessione"};
const Text5 kClose{"Sluiten", "Close", "Schließen", "Fin", "Fine"};
const Text5 kPrint{"Printen", "Print", "Drucken", "Copie", "Stampa"};
const Text5 kFileName{"Bestand:", "File:", "Datenblock:", "Dossier:", "Lima:"};
const Text5 kHeader{"Koptekst:", "Header:", "Schlagzeile:", "Header:", "Intestazione:"};

const char* const kLegendNl[4] = {"TS = Totaal aantal sensorsets", "TR = Totaal aantal regels in databestand",
                                  "CI = Totaal tellingen van oneven kolommen in databestand",
                                  "CO = Totaal tellingen van even kolommen in databestand"};
const char* const kLegendEn[4] = {"TS = Total number of sensorsets", "TR = Total number of rows on datafile",
                                  "CI = Total counts of odd columns on datafile",
                                  "CO = Total counts of even columns on datafile"};

const char* const kPattern = "SL*.log";
const char* const kFilter = "(SL*.LOG)|SL*.LOG";

bool startsWithNoCase(const std::string& s, const std::string& prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (lowerLocale(s[i]) != lowerLocale(prefix[i])) return false;
  return true;
}

bool endsWithNoCase(const std::string& s, const std::string& suffix) {
  if (s.size() < suffix.size()) return false;
  return startsWithNoCase(s.substr(s.size() - suffix.size()), suffix);
}

bool isSep(char c) {
  return c == kSep || c == '\\';
}

// The session log folder under the data path.
std::string sessionLogFolder(const std::string& dataPath) {
  // An empty path, or one already ending in either separator, gets the folder name appended
  // directly, so no separator is doubled.
  if (dataPath.empty() || isSep(dataPath.back())) return dataPath + "SesLog";
  return dataPath + kSep + "SesLog";
}

// The code in the first three characters of an entry line: a whole number, blanks
// around it allowed. False when they hold none.
bool entryCode(const std::string& line, int& code) {
  // Example: " 2 Call started" gives the head " 2 ", trimmed to "2", so code 2. A head of "+"
  // leaves nothing after the sign and fails, "-1" parses to code -1, and "2x" stops before the end
  // and is refused.
  std::string head = line.substr(0, 3);
  const size_t b = head.find_first_not_of(" \t");
  if (b == std::string::npos) return false;
  head = head.substr(b, head.find_last_not_of(" \t") - b + 1);
  const char* begin = head.data();
  const char* end = head.data() + head.size();
  if (*begin == '+') ++begin;
  const auto [ptr, ec] = std::from_chars(begin, end, code);
  return ec == std::errc() && ptr == end;
}

}  // namespace

std::vector<std::string> sessionLogNames(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec);
  // A folder that cannot be opened gives an empty list, and an error while advancing ends the walk
  // with the names found so far.
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code fec;
    if (!it->is_regular_file(fec)) continue;
    const std::string name = it->path().filename().string();
    // The length check keeps the prefix and the suffix from sharing characters; SL.log is the
    // shortest accepted name.
    if (name.size() >= 6 && startsWithNoCase(name, "SL") && endsWithNoCase(name, ".log"))
      names.push_back(name);
  }
  // Names are ordered case-insensitively first. Names that differ only in case, such as SL1.log
  // and sl1.LOG, are then ordered bytewise, so the sort is total.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const auto cmp = [](char x, char y) { return lowerLocale(x) < lowerLocale(y); };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), cmp)) return true;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), cmp)) return false;
    return a < b;
  });
  return names;
}

const char* SessionLogViewer::symbolMark(int symbolIndex) {
  static const char* const marks[4] = {"-", "V", "X", "?"};
  // Index 0, which is the icon of code -1, and anything above 4 have no mark.
  if (symbolIndex < 1 || symbolIndex > 4) return nullptr;
  return marks[symbolIndex - 1];
}

SessionLogViewer::SessionLogViewer(App& app) : m_app(app), m_printer(app.printer) {
  entries.columns = {{"Message", kWidth - 600, Align::Left}};
  // The step buttons stay disabled until load finds at least one file.
  for (Button* b : {&firstButton, &previousButton, &nextButton, &lastButton}) b->enabled = false;
}

void SessionLogViewer::showTexts() {
  const std::string& lang = m_app.settings.language;
  caption = kCaption.in(lang);
  closeButton.caption = kClose.in(lang);
  printButton.caption = kPrint.in(lang);
  fileNameLabel.caption = kFileName.in(lang);
  headerLabel.caption = kHeader.in(lang);
  // The legend comes only in Dutch or English; every other language shows the English lines.
  const char* const* legend = isDutch(lang) ? kLegendNl : kLegendEn;
  Label* labels[4] = {&legendLine1, &legendLine2, &legendLine3, &legendLine4};
  for (int i = 0; i < 4; ++i) labels[i]->caption = legend[i];
}

void SessionLogViewer::load() {
  showTexts();
  m_dialogAtRoot = false;
  m_closeRequested = false;
  setFileListFolder(sessionLogFolder(m_app.settings.dataFolder));
  const bool found = !m_fileList.empty();
  for (Button* b : {&firstButton, &previousButton, &nextButton, &lastButton}) b->enabled = found;
  // m_current starts at m_last, so the file shown first is the last name in sort order.
  if (found) showCurrent();
}

void SessionLogViewer::setFileListFolder(const std::string& folder) {
  m_folder = folder;
  while (m_folder.size() > 1 && isSep(m_folder.back())) m_folder.pop_back();
  m_fileList = sessionLogNames(m_folder);
  m_first = 0;
  // An empty folder leaves m_last and m_current at -1. showCurrent then shows nothing, and both
  // step methods beep.
  m_last = m_current = static_cast<int>(m_fileList.size()) - 1;
}

void SessionLogViewer::showCurrent() {
  // An empty list has no name to show: a step then leaves the box as it is.
  if (m_current < 0 || static_cast<size_t>(m_current) >= m_fileList.size()) return;
  showFile(joinPath(m_folder, m_fileList[static_cast<size_t>(m_current)]));
}

void SessionLogViewer::showFile(const std::string& path) {
  fileName.text = path;
  readShownFile();
}

void SessionLogViewer::readShownFile() {
  header.text.clear();
  entries.clearRows();
  // A name holding '*' is the dialog's pattern and not a file, so the box is emptied and nothing
  // is read.
  if (fileName.text.empty() || fileName.text.find('*') != std::string::npos) {
    fileName.text.clear();
    return;
  }
  std::error_code ec;
  std::string content;
  // On a read failure the header and the rows stay empty and the error is logged.
  if (!readTextFile(fileName.text, content, ec)) {
    WriteErrorLog(m_app, failureText(m_app, "FrmSessionLog.ReadSessionLog", ec.message()));
    return;
  }
  const std::vector<std::string> lines = splitLines(content);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (i == 0) {
      header.text = line;
      continue;
    }
    int code = 0;
    if (line.empty() || !entryCode(line, code)) continue;
    // The first three characters hold the code, so the row text starts at the fourth, and a line
    // of exactly three characters makes an empty row. The icon is code + 1, so code 2 shows as
    // symbol 3, "X".
    const int row = entries.addRow(line.size() > 3 ? line.substr(3) : std::string());
    entries.setIcon(row, code + 1);
  }
}

void SessionLogViewer::showFirst() {
  m_current = m_first;
  showCurrent();
}

void SessionLogViewer::showLast() {
  m_current = m_last;
  showCurrent();
}

void SessionLogViewer::showPrevious() {
  // At either end of the list the step beeps and the shown file stays.
  if (m_current <= m_first) {
    m_app.host.beep();
    return;
  }
  --m_current;
  showCurrent();
}

void SessionLogViewer::showNext() {
  if (m_current >= m_last) {
    m_app.host.beep();
    return;
  }
  ++m_current;
  showCurrent();
}

void SessionLogViewer::openFile() {
  const std::string where = "FrmSessionlog.CmdOpen.Click ";
  // The preset is rebuilt from the data folder on every call until m_dialogAtRoot is set. From
  // then on the last chosen path is offered again, until load clears the flag.
  if (!m_dialogAtRoot) {
    std::string folder = sessionLogFolder(m_app.settings.dataFolder);
    if (!MakePath(folder)) {
      m_dialogFileName = joinPath(folder, kPattern);
    } else {
      m_dialogFileName = std::string(1, kSep) + kPattern;
      m_dialogAtRoot = true;
    }
  }
  const std::string chosen = openFileDialog ? openFileDialog(m_dialogFileName, kFilter) : std::string();
  // A cancelled dialog, or a path that still holds the pattern, clears the shown file.
  if (chosen.empty() || chosen.find('*') != std::string::npos) {
    showFile("");
    return;
  }
  m_dialogFileName = chosen;
  showFile(chosen);

  // The folder of the chosen file becomes the folder the step buttons walk.
  const size_t cut = chosen.find_last_of(std::string(1, kSep) + "\\");
  const std::string name = cut == std::string::npos ? chosen : chosen.substr(cut + 1);
  // A bare name without a folder, or a name not starting with SL in any case, is still shown but
  // logged, and the step buttons keep the folder they had.
  if (cut == std::string::npos || !startsWithNoCase(name, "SL")) {
    m_app.lastError = "not a session log file (SL*.log): " + chosen;
    WriteErrorLog(m_app, where + m_app.lastError);
    return;
  }
  // A file directly under the root, with its separator at position 0, makes the root itself the
  // walked folder.
  setFileListFolder(cut == 0 ? std::string(1, kSep) : chosen.substr(0, cut));
  // With one file or none, m_current already points at the only entry or at -1, so no search is
  // needed.
  if (m_last > 0) {
    const auto it = std::find(m_fileList.begin(), m_fileList.end(), name);
    if (it != m_fileList.end()) m_current = static_cast<int>(it - m_fileList.begin());
  }
}

void SessionLogViewer::print() {
  PrintSessionLog(m_app, m_printer, header.text, fileName.text, entries);
}

void SessionLogViewer::close() {
  m_closeRequested = true;
  if (onClose) onClose();
}

}  // namespace vz
