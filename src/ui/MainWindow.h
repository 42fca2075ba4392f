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
//   MainWindowShow.cpp      the run model into the controls, the operator's options back
//   MainWindowTexts.cpp     showTexts and the five-language text tables
//   MainWindowLists.cpp     location rows, tabs, per-location buffers, double clicks
//   MainWindowRun.cpp       Start/Stop, activation, close request, mask boxes
//   MainWindowToolbar.cpp   toolbar commands and the language switch
//   MainWindowOverview.cpp  the page chooser and the Overview page's events
class MainWindow {
 public:
  explicit MainWindow(App& app);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // ---- controls -------------------------------------------------------------
  std::string title = "VERuzudive";
  Toolbar toolbar;
  int currentPage = 0;  // current page, 0..3
  std::array<std::string, 4> pageCaptions;
  bool servicePageVisible = false;
  Label statusLine{"*", false};
  ProgressBar progressBar{false};
  Button startButton{"Start"};
  Button closeButton{"Sluiten"};

  // Page 0, General
  Label locationFrame{"Lokatie"};
  ListView locationList;
  TabStrip locationTabs;
  Label fileFrame{"Bestanden"};
  ListView fileList;
  Label accessTimeLabel{"TransitionTime:"};
  TextBox accessTime;

  // Page 1, Log
  Label logFrame;
  Label logLocationLabel;
  ComboBox logLocation;
  std::array<OptionButton, 3> logChoices{{{"Connectlog"}, {"Event"}, {"EventLog"}}};
  TextBox logText;

  // Page 2, Service
  TextBox sentText;
  TextBox receivedText;
  ListView runLog;
  Button errorLogButton{"Error loging"};
  TextBox fileMask;
  TextBox filePath;
  Label systemClockLabel{"Tijd Systeem:"};
  TextBox systemClock;
  Label loggerClockLabel{"Tijd Logger:"};
  TextBox loggerClock;
  Label fileSizeLabel{"Omvang bestand:"};
  TextBox fileSize;
  Label packetsTotalLabel{"Totaal Pakketen:"};
  TextBox packetsTotal;
  Label packetsSentLabel{"Pakketen verzonden:"};
  TextBox packetsSent;
  Label packetsReceivedLabel{"Pakketen ontvangen:"};
  TextBox packetsReceived;
  Label totalTimeLabel{"Totaal tijd:"};
  TextBox totalTime{"00:00:00:00"};
  Label fileTypeLabel{"Type bestand:"};
  TextBox fileType;
  CheckBox wholeYear{"Heel jaar ophalen"};
  CheckBox keepLoggerNames{"Geen DF files van maken!"};
  ComboBox serialPort;
  bool trafficTimerOn = false;

  // Page 3, Overview
  OverviewPage overview;

  // ---- window state -----------------------------------------------------------
  int shownLocation = 1;
  bool restartPending = false;
  bool closed = false;
  bool focusLocationList = false;  // the view gives locationList the focus, then clears it
  int languageButtonPicture = 2;
  // Progress of the locations not on display, index 1..N; the one on display is the run's.
  std::vector<LocationProgress> offDisplay;

  // ---- MainWindow.cpp ------------------------------------------------------------
  void load();
  void close();

  // ---- MainWindowShow.cpp -------------------------------------------------------
  // Copies the run model into the controls; the view calls it before it renders.
  void showRun();
  // Copies what the operator set in the controls (mask, whole year, port ...) into the run.
  void takeRunOptions();
  // A line's report of a location: into the run when on display, else into its buffer.
  void showReport(const LocationReport& report);

  // ---- MainWindowTexts.cpp -------------------------------------------------------
  void showTexts();
  // The location frame's title with how many of the locations with a result failed.
  std::string locationFrameCaption() const;

  // ---- MainWindowLists.cpp -------------------------------------------------------
  bool loadLocations();
  void tellAboutLocationList();
  void fillLocationList();
  void fillLocationTabs();
  void swapShownLocation(int& from, int& to);
  int locationRowOf(const std::string& text);
  void chooseLocationTab(int index);
  void selectTickedLocation(int row);
  void toggleChosenLocation();
  void viewChosenFile();
  void viewErrorLog();
  void showLogFile();

  // ---- MainWindowRun.cpp --------------------------------------------------------
  void activate();
  bool mayClose();  // true when the window may close
  void startOrStop();
  // What the Stop press does; a signal does the same with its own connection-log line.
  void stopRun(const std::string& connectionLogLine);
  void noteMaskTyped();
  void takePathFromMask();
  void showTraffic();

  // ---- MainWindowFolders.cpp ----------------------------------------------------
  // A data or backup folder that cannot take files: says which and why, and opens the system
  // settings (No ends the program). False when both folders are fine.
  bool offerSettingsForFolders();

  // ---- MainWindowOverview.cpp ----------------------------------------------------
  static constexpr int kOverviewPage = 3;
  void choosePage(int page);
  void chooseOverviewRow(int row);
  void goToOverviewLocation(int row);
  void sortOverview(int column);
  // The overview's figures from the collection history of the program folder.
  OverviewSource historySource();

  // ---- MainWindowToolbar.cpp -----------------------------------------------------
  void runToolbarCommand(const std::string& key);
  void chooseLanguage(const std::string& key);
  void printGeneralPage();
  void printLogPage();
  int helpContext = 0;

 private:
  class WindowHooks;
  std::vector<int> allRows() const;
  void runStarted();
  void runEnded(bool anyCalled);

  App& m_app;
  bool m_inRun = false;          // startOrStop is walking the locations
  bool m_closeAfterRun = false;  // Close was pressed during the run
  int m_shownFile = 0;           // the run's selected file row as last shown
  SessionCounters m_shownCounters;
};

}  // namespace vz
