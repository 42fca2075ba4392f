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
};

}  // namespace vz
