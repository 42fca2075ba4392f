#pragma once

#include <cstdint>
#include <string>

#include "base/Choice.h"

namespace vz {

// Machine-wide settings read from "VERuzudive.ini". Field names are the program's own.
struct SystemSettings {
  std::string DataPath;
  std::string BackupDataPath;
  std::string Redial;
  std::string Prifix;
  int16_t AantalHerhaal = 0;
  std::string Language;
  Choice<OnOff> Analyse;
  std::string SpeakerVol;
  std::string BlacklistReset;
  std::string SmtpServer;
  std::string SmtpId;
  std::string SmtpWw;
  std::string SmtpFrom;
  std::string SmtpSubject;
  // Beyond the original's keys: fleet health and lines served at once.
  int16_t StaleDays = 2;             // days without new data before a location counts as stale; 0: no alerts
  std::string AlertAddress;          // empty: the location's own report addresses
  int16_t LinesAtOnce = 1;           // lines (a serial port, or one TCP location) served at the same time
  std::string StatusDir = "status";  // the static status site; relative to the program folder; empty: off
  std::string PrometheusDir;         // the metrics file for a textfile collector; empty: off
  int16_t KeepDays = 0;              // days of session logs and history rows kept; 0: everything
  int16_t RetryRounds = 0;           // rounds that call a run's failed locations again; 0: none
  int16_t RetryWaitMinutes = 5;      // minutes before each retry round
  // The main window's place when it was last closed: "left top width height", with " max"
  // when it was maximised. Empty: the default size, centred.
  std::string WindowPlace;
};

}  // namespace vz
