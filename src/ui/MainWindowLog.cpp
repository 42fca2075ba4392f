#include <string>

#include "base/App.h"
#include "base/ProgramFolder.h"
#include "base/TextFile.h"
#include "platform/Host.h"
#include "ui/FileViewer.h"
#include "ui/MainWindow.h"

namespace vz {

namespace {
int characterCount(const std::string& utf8) {
  int n = 0;
  for (char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}
}  // namespace

// The Log page: shows the chosen location's connection log file or one of the two
// event files fetched from its logger. A file that cannot be read leaves the box empty.
void MainWindow::showLogFile() {
  logText.text.clear();
  logText.selStart = 0;
  logText.selLength = 0;
  const int nr = logLocation.listIndex + 1;
  if (nr < 1 || nr >= static_cast<int>(m_app.locations.size())) return;
  const LocationRecord& loc = m_app.location(nr);

  std::string prefix;
  if (logChoices[0].checked)
    prefix = "ZAZEZADA.";
  else if (logChoices[1].checked)
    prefix = "EVENT.";
  else if (logChoices[2].checked)
    prefix = "EVENTLOG.";
  else
    return;

  const std::string folder = joinPath(m_app.settings.dataFolder, loc.subfolder);
  std::string text;
  std::error_code ec;
  if (!readTextFile(joinPath(folder, prefix + loc.locationCode), text, ec)) return;
  logText.text = std::move(text);
  const int chars = characterCount(logText.text);
  if (chars > 0) {
    logText.selStart = chars - 1;
    logText.selLength = 1;
  }
}

void MainWindow::viewErrorLog() {
  FileViewer viewer(m_app.settings.language);
  std::string error;
  if (!viewer.loadFile(joinPath(m_app.programFolder, "veruzudive.log"), error)) {
    m_app.host.messageBox(error);
    return;
  }
  viewer.fileName.text = "Veruzudive.log";
  m_app.host.showModal(viewer);
}

}  // namespace vz
