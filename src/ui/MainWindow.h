#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "run/LocationProgress.h"
#include "run/SessionCounters.h"
#include "ui/ControlState.h"
#include "ui/OverviewPage.h"

namespace vz {

struct App;
struct LocationReport;
struct LocationTally;

// A location whose last call failed: its row has the failure colour and counts as failed in
// the location frame's caption.
bool shownAsFailed(const LocationTally& t);

// The main window as plain data: every control's state and the window's behaviour.
// The Qt view (MainWindowView) renders this state and forwards user events to the
// handlers. Behaviour is split by concern over several source files:
//   MainWindow.cpp          construction, load, close
//   FrmCommShow.cpp      the run model into the controls, the operator's options back
//   MainWindowTexts.cpp     InitScherm and the five-language text tables
//   MainWindowLists.cpp     location rows, tabs, per-location buffers, double clicks
//   FrmCommRun.cpp       Start/Stop, activation, close request, mask boxes
//   MainWindowToolbar.cpp   toolbar commands and the language switch
//   MainWindowOverview.cpp  the page chooser and the Overview page's events
class MainWindow {
 public:
  explicit MainWindow(App& app);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // ---- controls -------------------------------------------------------------
  std::string Caption = "VERuzudive";
  Toolbar Toolbar1;
  int SSTab1 = 0;  // current page, 0..3
  std::array<std::string, 4> SSTab1Captions;
  bool ServicePageVisible = false;
  Label lblKopie{"*", false};
  ProgressBar pg1{false};
  Button CmdStart{"Start"};
  Button CmdSluiten{"Sluiten"};

  // Page 0, General
  Label Frame3{"Lokatie"};
  ListView LsvLokatie;
  TabStrip TabLokatie;
  Label Frame4{"Bestanden"};
  ListView LsvFileList;
  Label lblAccessTime{"TransitionTime:"};
  TextBox txtAccesstime;

  // Page 1, Log
  Label Frame5;
  Label lblLogfile;
  ComboBox CboLocation;
  std::array<OptionButton, 3> OptLog{{{"Connectlog"}, {"Event"}, {"EventLog"}}};
  TextBox txtlog;

  // Page 2, Service
  TextBox txtTX;
  TextBox txtRX;
  ListView LsvLog;
  Button CmdErrorLog{"Error loging"};
  TextBox txtDirmsk;
  TextBox txtFilePath;
  Label lblTijdS{"Tijd Systeem:"};
  TextBox txtTijdS;
  Label lblTijd{"Tijd Logger:"};
  TextBox txtTijd;
  Label lblSize{"Omvang bestand:"};
  TextBox txtSize;
  Label lblPakket{"Totaal Pakketen:"};
  TextBox txtPakket;
  Label lblPacket2{"Pakketen verzonden:"};
  TextBox txtPacket2;
  Label lblPakket1{"Pakketen ontvangen:"};
  TextBox txtPakket1;
  Label lblTotaaltijd{"Totaal tijd:"};
  TextBox txtTotaaltijd{"00:00:00:00"};
  Label lblTypeFile{"Type bestand:"};
  TextBox txtTypeFile;
  CheckBox ChkHeelJaar{"Heel jaar ophalen"};
  CheckBox ChkDef{"Geen DF files van maken!"};
  ComboBox CboCom;
  bool sTimerEnabled = false;

  // Page 3, Overview
  OverviewPage Overview;

  // ---- window state -----------------------------------------------------------
  int16_t ShownTab = 1;
  bool RestartPending = false;
  bool Unloaded = false;
  bool FocusLsvLokatie = false;  // the view gives LsvLokatie the focus, then clears it
  int TaalPicture = 2;
  // Progress of the locations not on display, index 1..N; the one on display is the run's.
  std::vector<LocationProgress> Buffers;

  // ---- MainWindow.cpp ------------------------------------------------------------
  void Form_Load();
  void CmdSluiten_Click();

  // ---- FrmCommShow.cpp --------------------------------------------------------
  // Copies the run model into the controls; the view calls it before it renders.
  void showRun();
  // Copies what the operator set in the controls (mask, whole year, port ...) into the run.
  void takeRunOptions();
  // A line's report of a location: into the run when on display, else into its buffer.
  void showReport(const LocationReport& report);

  // ---- MainWindowTexts.cpp -------------------------------------------------------
  void InitScherm();
  // The location frame's title with how many of the locations with a result failed.
  std::string locationFrameCaption() const;

  // ---- MainWindowLists.cpp -------------------------------------------------------
  bool LaadLokatieGegevens();
  void tellAboutLocationList();
  void SetLokatieList();
  void SetTabs();
  void SetTabInfo(int16_t& Told, int16_t& Tnew);
  int16_t GetLSVindex(const std::string& Tekst);
  void TabLokatie_Click(int index);
  void LsvLokatie_ItemCheck(int row);
  void LsvLokatie_DblClick();
  void LsvFileList_DblClick();
  void CmdErrorLog_Click();
  void GetLog();

  // ---- FrmCommRun.cpp ---------------------------------------------------------
  void Form_Activate();
  bool QueryUnload();  // true when the window may close
  void CmdStart_Click();
  // What the Stop press does; a signal does the same with its own connection-log line.
  void StopRun(const std::string& logText);
  void MaskBox_KeyPress();
  void txtDirmsk_LostFocus();
  void sTimer_Tick();

  // ---- FrmCommFolders.cpp -----------------------------------------------------
  // A data or backup folder that cannot take files: says which and why, and opens the system
  // settings (No ends the program). False when both folders are fine.
  bool OfferSettingsForFolders();

  // ---- MainWindowOverview.cpp ----------------------------------------------------
  static constexpr int kOverviewPage = 3;
  void SSTab1_Click(int page);
  void LsvOverview_Click(int row);
  void LsvOverview_DblClick(int row);
  void LsvOverview_ColumnClick(int column);
  // The overview's figures from the collection history of the program folder.
  OverviewSource historySource();

  // ---- MainWindowToolbar.cpp -----------------------------------------------------
  void Toolbar1_ButtonClick(const std::string& key);
  void Toolbar1_ButtonMenuClick(const std::string& key);
  void PrintTab1();
  void PrintTab2();
  int HelpContextID = 0;

 private:
  class WindowHooks;
  std::vector<int> allRows() const;
  void runStarted();
  void runEnded(bool anyCalled);

  App& m_app;
  bool m_inRun = false;          // CmdStart_Click is walking the locations
  bool m_closeAfterRun = false;  // Close was pressed during the run
  int m_shownFile = 0;           // the run's selected file row as last shown
  SessionCounters m_shownCounters;
};

}  // namespace vz
