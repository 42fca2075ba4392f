#pragma once

#include <cstdint>
#include <string>

#include "base/Choice.h"

namespace vz {

// One logger site from "DODuveda.ini". An empty `name` marks a deleted slot.
struct LocationRecord {
  std::string name;
  std::string locationCode;
  std::string phoneNumber;
  Choice<YesNo> setClock;
  std::string password;
  Choice<YesNo> deleteOnLogger;
  Choice<YesNo> autoStart;
  Choice<LinkType> linkType;
  std::string subfolder;
  std::string fileExtension;
  Choice<YesNo> selected;
  std::string sensorSets;
  std::string analyseMinimum;  // not in the file
  std::string ipAddress;
  // The TCP port as the list holds it, so the list is written back as it was read and a port
  // that is no number from 1 to 65535 is told as written when the call is made.
  std::string networkPort;
  // One or more addresses each, as the list holds them; the mailer splits them.
  std::string reportAddress1;
  std::string reportAddress2;
  Choice<MailWhen> reportWhen1 = MailWhen::Always;
  Choice<MailWhen> reportWhen2 = MailWhen::Always;
  std::string channelMask = std::string(65, '1');  // not in the file
  int serialPort = 1;
  Choice<OnOff> uploadOn = OnOff::Off;
  std::string uploadUrl;
  std::string uploadUser;
  std::string uploadPassword;
  Choice<OnOff> deleteAfterUpload = OnOff::Off;
  int timeOffset = 0;
  std::string backupFolder;
  std::string uploadKeyFile;  // SFTP: the private key to log in with; empty: the password

  bool operator==(const LocationRecord&) const = default;
};

// Slots are numbered 1 to 512; slot 0 exists and is never used.
constexpr int kLocationSlots = 512;

}  // namespace vz
