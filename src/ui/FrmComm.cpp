#include "ui/FrmComm.h"

#include <exception>

#include "base/App.h"
#include "base/ErrorLog.h"
#include "platform/Host.h"

namespace vz {

namespace {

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

FrmComm::FrmComm(App& app) : m_app(app) {
  ToolButton help = button("Help", 8, "Help");
  help.enabled = false;  // no help file is configured
  ToolButton taal = button("Taal", 2, "Select Language");
  taal.menu = {"NL", "UK", "DL", "FR", "IT"};
  ToolButton gap;
  gap.placeholder = true;
  Toolbar1.buttons = {separator(),
                      button("Instellingen", 5, "System configuration"),
                      button("Lokaties", 6, "Location Configuration"),
                      separator(),
                      button("Print", 7, "Print"),
                      help,
                      separator(),
                      taal,
                      separator(),
                      button("Info", 12, "About"),
                      gap,
                      button("SessionLog", 10, "View SessionLog")};

  SSTab1Captions = {"Algemeen", " Logfile ", "Service", "Overzicht"};
  Overview.setSource(historySource());
  lblLogfile.caption = "Lokatie:";
  txtDirmsk.toolTip = "bv: \\VRQ_Data\\D04*.bak";
  txtFilePath.toolTip = "bv \\VRQ_data\\";
  for (int port = 1; port <= 16; ++port) CboCom.items.push_back(std::to_string(port));
  txtAccesstime.visible = false;
  lblAccessTime.visible = false;
  // Times and counters are shown for reading only; the operator types a mask and a path.
  for (TextBox* box : {&txtAccesstime, &txtTijdS, &txtTijd, &txtSize, &txtPakket, &txtPacket2, &txtPakket1,
                       &txtTotaaltijd, &txtTypeFile})
    box->readOnly = true;
  app.reloadLocations = [this] { LaadLokatieGegevens(); };
}

FrmComm::~FrmComm() {
  // A window that is gone reloads nothing; the next window sets its own reload.
  m_app.reloadLocations = nullptr;
}

void FrmComm::Form_Load() {
  App& app = m_app;
  try {
    ShownTab = 1;
    ChkDef.checked = false;
    txtDirmsk.text.clear();
    takeRunOptions();
    ServicePageVisible = app.ServiceMode;
    if (!ServicePageVisible && SSTab1 == 2) SSTab1 = 0;

    std::string& language = app.settings.Language;
    int picture = languagePicture(language);
    if (picture == 0 || language == "UK") {
      picture = 2;
      language = "UK";
    }
    TaalPicture = picture;
    if (ToolButton* taal = Toolbar1.find("Taal")) taal->picture = picture;

    InitScherm();

    for (size_t i = 0; i < OptLog.size(); ++i) OptLog[i].checked = (i == 0);
    GetLog();

    if (app.settings.Analyse == OnOff::Off)
      if (ToolButton* sessionLog = Toolbar1.find("SessionLog")) sessionLog->visible = false;

    if (!LaadLokatieGegevens() || app.host.ending()) return;
    SetLokatieList();
    SetTabs();

    Caption = "VERuzudive";
    app.run.progress.value = 0;
    showRun();
    app.host.processEvents();
  } catch (const std::exception& e) {
    WriteErrorLog(app, failureText(app, "FrmComm.Form.Load", e.what()));
  }
}

void FrmComm::CmdSluiten_Click() {
  // Ends the program at once: nothing of a run in progress is finished.
  Unloaded = true;
  m_app.host.endProgram(0);
}

}  // namespace vz
