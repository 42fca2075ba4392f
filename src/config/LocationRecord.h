#pragma once

#include <cstdint>
#include <string>

namespace vz {

// One logger site from "DODuveda.ini". An empty `naam` marks a deleted slot.
struct LocationRecord {
  std::string naam;
  std::string locatiecode;
  std::string telefoonnummer;
  std::string tijdsync;
  std::string paswoord;
  std::string remotedelete;
  std::string autostart;
  std::string verbinding;
  std::string subpath;
  std::string File_ext;
  std::string Selecteren;
  std::string SensorSets;
  std::string AnalyseMin;  // not in the file
  std::string IPnummer;
  std::string Poortnummer;
  std::string Email1;
  std::string Email2;
  std::string EmailState1 = "0";
  std::string EmailState2 = "0";
  std::string ChannelMask = std::string(65, '1');  // not in the file
  int16_t Comport = 1;
  std::string FTPactive = "0";
  std::string FTPURL;
  std::string FTPUSER;
  std::string FTPPWD;
  std::string FTPDELETE = "0";
  int16_t TIMEOFFSET = 0;
  std::string BackupFolder;

  bool operator==(const LocationRecord&) const = default;
};

// Slots are numbered 1 to 512; slot 0 exists and is never used.
constexpr int kLocationSlots = 512;

}  // namespace vz
