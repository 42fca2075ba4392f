#pragma once

#include <cstdint>
#include <string>

#include "base/Choice.h"

namespace vz {

// Machine-wide settings read from "VERuzudive.ini". Field names are the program's own.
struct SystemSettings {
  std::string dataFolder;
  std::string backupDataFolder;
  std::string redials;
  std::string dialPrefix;
  int fetchPasses = 0;
  std::string language;
  Choice<OnOff> analyse;
  std::string speakerVolume;
  std::string blacklistReset;
  std::string smtpServer;
  std::string smtpUser;
  std::string smtpPassword;
  std::string mailFrom;
  std::string mailSubject;
  // Beyond the original's keys: fleet health and lines served at once.
  int staleDays = 2;         // days without new data before a location counts as stale; 0: no alerts
  std::string alertAddress;  // empty: the location's own report addresses
  int linesAtOnce = 1;       // lines (a serial port, or one TCP location) served at the same time
  std::string statusFolder = "status";  // the static status site; relative to the program folder; empty: off
  std::string metricsFolder;            // the metrics file for a textfile collector; empty: off
  int keepDays = 0;                     // days of session logs and history rows kept; 0: everything
  int retryRounds = 0;                  // rounds that call a run's failed locations again; 0: none
  int retryWaitMinutes = 5;             // minutes before each retry round
  // The main window's place when it was last closed: "left top width height", with " max"
  // when it was maximised. Empty: the default size, centred.
  std::string windowPlace;
};

}  // namespace vz
