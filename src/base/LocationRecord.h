#pragma once

#include <cstdint>
#include <string>

#include "base/Choice.h"

namespace vz {

// One logger site from "DODuveda.ini". An empty `naam` marks a deleted slot.
struct LocationRecord {
  std::string naam;
  std::string locatiecode;
  std::string telefoonnummer;
  Choice<YesNo> tijdsync;
  std::string paswoord;
  Choice<YesNo> remotedelete;
  Choice<YesNo> autostart;
  Choice<LinkType> verbinding;
  std::string subpath;
  std::string File_ext;
  Choice<YesNo> Selecteren;
  std::string SensorSets;
  std::string AnalyseMin;  // not in the file
  std::string IPnummer;
  std::string Poortnummer;
  std::string Email1;
  std::string Email2;
  Choice<MailWhen> EmailState1 = MailWhen::Always;
  Choice<MailWhen> EmailState2 = MailWhen::Always;
  std::string ChannelMask = std::string(65, '1');  // not in the file
  int16_t Comport = 1;
  Choice<OnOff> FTPactive = OnOff::Off;
  std::string FTPURL;
  std::string FTPUSER;
  std::string FTPPWD;
  Choice<OnOff> FTPDELETE = OnOff::Off;
  int16_t TIMEOFFSET = 0;
  std::string BackupFolder;
  std::string FTPKEYFILE;  // SFTP: the private key to log in with; empty: the password

  bool operator==(const LocationRecord&) const = default;
};

// Slots are numbered 1 to 512; slot 0 exists and is never used.
constexpr int kLocationSlots = 512;

}  // namespace vz
