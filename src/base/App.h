#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ErrorFlag.h"
#include "base/LocationRecord.h"
#include "base/RefusedLocation.h"
#include "base/SystemSettings.h"
#include "run/RunModel.h"

namespace vz {

class Host;
class LoggerLink;
class Mailer;
class Uploader;
class Printer;
class WindowShell;
class HistoryDb;

struct Version {
  int major = VZ_VERSION_MAJOR;
  int minor = VZ_VERSION_MINOR;
  int revision = VZ_VERSION_PATCH;
  std::string text() const;  // "4.2.9"
};

// The application object: every value the program shares between its parts, and the
// platform services it talks to. One instance per program run (and per test).
struct App {
  App(Host& host, LoggerLink& link);
  ~App();

  // ---- platform services ----------------------------------------------------
  Host& host;
  LoggerLink& link;
  Mailer* mailer = nullptr;
  Uploader* uploader = nullptr;
  Printer* printer = nullptr;
  std::string programFolder;  // ends without a separator
  std::string exeName = "veruzudive";
  Version version;

  // ---- settings and locations -----------------------------------------------
  SystemSettings settings;
  // The settings as the file holds them: the flag menu and the window change a few of
  // `settings` for this program run only. Empty until the file has been read.
  std::optional<SystemSettings> settingsInFile;
  std::vector<LocationRecord> locations = std::vector<LocationRecord>(kLocationSlots + 1);
  int locationCount = 0;
  bool locationListReadFailed = false;            // the last read of the location list stopped early
  bool locationListKeptAside = false;             // ... and its file has been kept aside already
  std::string locationListFailure;                // ... and why
  std::string locationListKeptAs;                 // ... and the name its file is kept under (when kept)
  bool locationListMissing = false;               // the last read found no location list at all
  std::string locationListFailureTold;            // the partial read the operator has been shown
  bool emptyListTold = false;                     // the window has said how to add a first location
  std::vector<RefusedLocation> refusedLocations;  // in the file, not loaded; kept by every write
  std::string settingsFailure;  // why the last read of VERuzudive.ini stopped early; empty: whole

  LocationRecord& location(int nr) { return locations.at(static_cast<size_t>(nr)); }

  // ---- run flags --------------------------------------------------------------
  bool autoMode = false;
  bool serviceMode = false;
  std::string directoryMask;
  bool maskTyped = false;

  // ---- the run in progress: what the window, the event file and the report show
  RunModel run;

  // ---- error mechanism --------------------------------------------------------
  std::string lastError;  // what ErrorText reports

  // ---- link and session state -------------------------------------------------
  uint8_t linkClass = 0;
  bool modemLink = false;
  std::string lastMessage;  // the newest line of the connection log, error log or an alarm
  ErrorFlag locationError{lastMessage};
  std::string currentCode;
  std::string locationFolder;
  int32_t nakCount = 0;
  int32_t errorCount = 0;
  int32_t fetchStart = 0;
  int stepCode = 0;
  std::string lastCountText;

  // ---- logs and report ----------------------------------------------------------
  std::string reportText;
  int filesTotal = 0;
  int filesOk = 0;
  int filesFailed = 0;
  int reportStartEntry = 1;
  std::vector<std::string> sessionLogEntries;
  int32_t logBaseMs = 0;
  double logBaseTime = 0.0;
  int64_t logBaseClockMs = -1;  // host clock (DateTime::epochMs) at the clock base; -1: none yet

  // ---- the collection history, opened at the first location a run records ------------
  std::shared_ptr<HistoryDb> history;
  bool historyChecked = false;  // a line process: the run that started it checked the file

  // ---- start-up -----------------------------------------------------------------
  std::string commandLine;       // the argument text after the program's name
  std::string lineProgram;       // the program a line process runs; empty: this one's own
  WindowShell* shell = nullptr;  // shows the splash and the main window
  // Reads the location list again and shows it; set by the main window while it is open.
  std::function<void()> reloadLocations;
  // The start-up sequence again (after the settings dialog); set by start-up.
  std::function<void()> restart;
};

}  // namespace vz
