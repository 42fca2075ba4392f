#include "ui/MainWindow.h"

#include <exception>

#include "base/App.h"
#include "base/ErrorLog.h"
#include "base/Language.h"
#include "platform/Host.h"

namespace vz {

namespace {

const Text5 kCloseDuringRun{
    "Er loopt een sessie. Stoppen en sluiten zodra de lokaties gesloten zijn?",
    "A run is busy. Stop it and close once the locations have closed?",
    "Eine Sitzung l\xC3\xA4uft. Anhalten und schlie\xC3\x9F"
    "en, sobald die Ablageorte geschlossen sind?",
    "Une session est en cours. L'arr\xC3\xAAter et fermer d\xC3\xA8s que les locations sont ferm\xC3\xA9"
    "es ?",
    "Una sessione \xC3\xA8 in corso. Fermarla e chiudere quando le posizioni sono chiuse?"};
const Text5 kStoppedByOperator{"Gestopt door de bediener!", "Stopped by the operator!",
                               "Vom Bediener angehalten!", "Arr\xC3\xAAt\xC3\xA9 par l'op\xC3\xA9rateur !",
                               "Fermato dall'operatore!"};

ToolButton separator() {
  ToolButton b;
  b.separator = true;
  return b;
}

ToolButton button(const std::string& key, int picture, const std::string& toolTip) {
  ToolButton b;
  b.key = key;
  b.picture = picture;
  b.toolTip = toolTip;
  return b;
}

// Picture of the Taal button for a language code; 0 for a code that is not one of ours.
int languagePicture(const std::string& code) {
  if (code == "NL") return 1;
  if (code == "UK") return 2;
  if (code == "DL") return 3;
  if (code == "FR") return 4;
  if (code == "IT") return 11;
  return 0;
}

}  // namespace

MainWindow::MainWindow(App& app) : m_app(app) {
  ToolButton help = button("Help", 8, "Help");
  help.enabled = false;  // no help file is configured
  ToolButton languageButton = button("Taal", 2, "Select Language");
  languageButton.menu = {"NL", "UK", "DL", "FR", "IT"};
  ToolButton gap;
  gap.placeholder = true;
  toolbar.buttons = {separator(),
                     button("Instellingen", 5, "System configuration"),
                     button("Lokaties", 6, "Location Configuration"),
                     separator(),
                     button("Print", 7, "Print"),
                     help,
                     separator(),
                     languageButton,
                     separator(),
                     button("Info", 12, "About"),
                     gap,
                     button("SessionLog", 10, "View SessionLog")};

  pageCaptions = {"Algemeen", " Logfile ", "Service", "Overzicht"};
  overview.setSource(historySource());
  logLocationLabel.caption = "Lokatie:";
  fileMask.toolTip = "bv: \\VRQ_Data\\D04*.bak";
  filePath.toolTip = "bv \\VRQ_data\\";
  for (int port = 1; port <= 16; ++port) serialPort.items.push_back(std::to_string(port));
  accessTime.visible = false;
  accessTimeLabel.visible = false;
  // Times and counters are shown for reading only; the operator types a mask and a path.
  for (TextBox* box : {&accessTime, &systemClock, &loggerClock, &fileSize, &packetsTotal, &packetsSent,
                       &packetsReceived, &totalTime, &fileType})
    box->readOnly = true;
  app.reloadLocations = [this] { loadLocations(); };
}

MainWindow::~MainWindow() {
  // A window that is gone reloads nothing; the next window sets its own reload.
  m_app.reloadLocations = nullptr;
}

void MainWindow::load() {
  App& app = m_app;
  try {
    shownLocation = 1;
    keepLoggerNames.checked = false;
    fileMask.text.clear();
    takeRunOptions();
    servicePageVisible = app.serviceMode;
    if (!servicePageVisible && currentPage == 2) currentPage = 0;

    std::string& language = app.settings.language;
    int picture = languagePicture(language);
    if (picture == 0 || language == "UK") {
      picture = 2;
      language = "UK";
    }
    languageButtonPicture = picture;
    if (ToolButton* languageButton = toolbar.find("Taal")) languageButton->picture = picture;

    showTexts();

    for (size_t i = 0; i < logChoices.size(); ++i) logChoices[i].checked = (i == 0);
    showLogFile();

    if (app.settings.analyse == OnOff::Off)
      if (ToolButton* sessionLog = toolbar.find("SessionLog")) sessionLog->visible = false;

    if (!loadLocations() || app.host.ending()) return;
    fillLocationList();
    fillLocationTabs();

    title = "VERuzudive";
    app.run.progress.value = 0;
    showRun();
    app.host.processEvents();
  } catch (const std::exception& e) {
    WriteErrorLog(app, failureText(app, "FrmComm.Form.Load", e.what()));
  }
}

void MainWindow::close() {
  App& app = m_app;
  // Several lines at work: asked first, then stopped as Stop does; the window closes once
  // the lines have closed their locations.
  if (app.run.busy && app.settings.linesAtOnce > 1) {
    if (m_closeAfterRun) return;
    const std::string& language = app.settings.language;
    if (app.host.messageBox(kCloseDuringRun.in(language), MsgButtons::YesNo, MsgIcon::Question) !=
        MsgAnswer::Yes)
      return;
    m_closeAfterRun = true;
    stopRun(kStoppedByOperator.in(language));
    return;
  }
  // Ends the program at once: nothing of a run in progress is finished.
  closed = true;
  app.host.endProgram(0);
}

}  // namespace vz
