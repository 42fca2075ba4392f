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
const Text5 kSluiten{"Sluiten", "Close", "Schließen", "Fin", "Fine"};
const Text5 kPrinten{"Printen", "Print", "Drucken", "Copie", "Stampa"};
const Text5 kBestandnaam{"Bestand:", "File:", "Datenblock:", "Dossier:", "Lima:"};
const Text5 kNaam{"Koptekst:", "Header:", "Schlagzeile:", "Header:", "Intestazione:"};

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
std::string sesLogFolder(const std::string& dataPath) {
  if (dataPath.empty() || isSep(dataPath.back())) return dataPath + "SesLog";
  return dataPath + kSep + "SesLog";
}

// The code in the first three characters of an entry line: a whole number, blanks
// around it allowed. False when they hold none.
bool entryCode(const std::string& line, int& code) {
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
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code fec;
    if (!it->is_regular_file(fec)) continue;
    const std::string name = it->path().filename().string();
    if (name.size() >= 6 && startsWithNoCase(name, "SL") && endsWithNoCase(name, ".log"))
      names.push_back(name);
  }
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
  if (symbolIndex < 1 || symbolIndex > 4) return nullptr;
  return marks[symbolIndex - 1];
}

SessionLogViewer::SessionLogViewer(App& app) : m_app(app), m_printer(app.printer) {
  LsvSession.columns = {{"Message", kWidth - 600, Align::Left}};
  for (Button* b : {&CmdLeftMax, &CmdLeft, &CmdRight, &CmdRightMax}) b->enabled = false;
}

void SessionLogViewer::InitScherm() {
  const std::string& lang = m_app.settings.language;
  Caption = kCaption.in(lang);
  CmdSluiten.caption = kSluiten.in(lang);
  CmdPrinten.caption = kPrinten.in(lang);
  lblBestandnaam.caption = kBestandnaam.in(lang);
  lblNaam.caption = kNaam.in(lang);
  const char* const* legend = isDutch(lang) ? kLegendNl : kLegendEn;
  Label* labels[4] = {&lblL1, &lblL2, &lblL3, &lblL4};
  for (int i = 0; i < 4; ++i) labels[i]->caption = legend[i];
}

void SessionLogViewer::Load() {
  InitScherm();
  m_dialogAtRoot = false;
  m_closeRequested = false;
  setFileListFolder(sesLogFolder(m_app.settings.dataFolder));
  const bool found = !m_fileList.empty();
  for (Button* b : {&CmdLeftMax, &CmdLeft, &CmdRight, &CmdRightMax}) b->enabled = found;
  if (found) showCurrent();
}

void SessionLogViewer::setFileListFolder(const std::string& folder) {
  m_folder = folder;
  while (m_folder.size() > 1 && isSep(m_folder.back())) m_folder.pop_back();
  m_fileList = sessionLogNames(m_folder);
  m_first = 0;
  // Positions are 16-bit, as the window's state has them.
  if (m_fileList.size() > static_cast<size_t>(INT16_MAX)) m_fileList.resize(INT16_MAX);
  m_last = m_current = static_cast<int16_t>(static_cast<int>(m_fileList.size()) - 1);
}

void SessionLogViewer::showCurrent() {
  // An empty list has no name to show: a step then leaves the box as it is.
  if (m_current < 0 || static_cast<size_t>(m_current) >= m_fileList.size()) return;
  setBestandnaam(joinPath(m_folder, m_fileList[static_cast<size_t>(m_current)]));
}

void SessionLogViewer::setBestandnaam(const std::string& path) {
  txtBestandnaam.text = path;
  ReadSessionLog();
}

void SessionLogViewer::ReadSessionLog() {
  txtNaam.text.clear();
  LsvSession.clearRows();
  if (txtBestandnaam.text.empty() || txtBestandnaam.text.find('*') != std::string::npos) {
    txtBestandnaam.text.clear();
    return;
  }
  std::error_code ec;
  std::string content;
  if (!readTextFile(txtBestandnaam.text, content, ec)) {
    WriteErrorLog(m_app, failureText(m_app, "FrmSessionLog.ReadSessionLog", ec.message()));
    return;
  }
  const std::vector<std::string> lines = splitLines(content);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (i == 0) {
      txtNaam.text = line;
      continue;
    }
    int code = 0;
    if (line.empty() || !entryCode(line, code)) continue;
    const int row = LsvSession.addRow(line.size() > 3 ? line.substr(3) : std::string());
    LsvSession.setIcon(row, code + 1);
  }
}

void SessionLogViewer::CmdLeftMax_Click() {
  m_current = m_first;
  showCurrent();
}

void SessionLogViewer::CmdRightMax_Click() {
  m_current = m_last;
  showCurrent();
}

void SessionLogViewer::CmdLeft_Click() {
  if (m_current <= m_first) {
    m_app.host.beep();
    return;
  }
  --m_current;
  showCurrent();
}

void SessionLogViewer::CmdRight_Click() {
  if (m_current >= m_last) {
    m_app.host.beep();
    return;
  }
  ++m_current;
  showCurrent();
}

void SessionLogViewer::CmdOpen_Click() {
  const std::string where = "FrmSessionlog.CmdOpen.Click ";
  if (!m_dialogAtRoot) {
    std::string folder = sesLogFolder(m_app.settings.dataFolder);
    if (!MakePath(folder)) {
      m_dialogFileName = joinPath(folder, kPattern);
    } else {
      m_dialogFileName = std::string(1, kSep) + kPattern;
      m_dialogAtRoot = true;
    }
  }
  const std::string chosen = openFileDialog ? openFileDialog(m_dialogFileName, kFilter) : std::string();
  if (chosen.empty() || chosen.find('*') != std::string::npos) {
    setBestandnaam("");
    return;
  }
  m_dialogFileName = chosen;
  setBestandnaam(chosen);

  // The folder of the chosen file becomes the folder the step buttons walk.
  const size_t cut = chosen.find_last_of(std::string(1, kSep) + "\\");
  const std::string name = cut == std::string::npos ? chosen : chosen.substr(cut + 1);
  if (cut == std::string::npos || !startsWithNoCase(name, "SL")) {
    m_app.lastError = "not a session log file (SL*.log): " + chosen;
    WriteErrorLog(m_app, where + m_app.lastError);
    return;
  }
  setFileListFolder(cut == 0 ? std::string(1, kSep) : chosen.substr(0, cut));
  if (m_last > 0) {
    const auto it = std::find(m_fileList.begin(), m_fileList.end(), name);
    if (it != m_fileList.end()) m_current = static_cast<int16_t>(it - m_fileList.begin());
  }
}

void SessionLogViewer::CmdPrinten_Click() {
  PrintSessionLog(m_app, m_printer, txtNaam.text, txtBestandnaam.text, LsvSession);
}

void SessionLogViewer::CmdSluiten_Click() {
  m_closeRequested = true;
  if (onClose) onClose();
}

}  // namespace vz
