#pragma once

#include <string>
#include <vector>

#include "support/TempDir.h"

namespace vz::test {

// The settings file's values a test chooses; the rest as a fresh installation has them.
struct SettingsSpec {
  std::string dataFolder;
  std::string backupPath;
  std::string language = "UK";
  std::string analyse = "1";
  std::string repeats = "2";
  std::string redials = "1";
  std::string smtpServer;
  std::string smtpUser;
  std::string smtpPassword;
  std::string mailFrom;
  std::string mailSubject;
  std::string staleDays;  // written only when set
};

// One location of a prepared location list; only the fields the tests look at.
struct LocationSpec {
  std::string name;
  std::string code;
  std::string linkType = "3";
  std::string ip = "127.0.0.1";
  std::string port = "1";
  std::string telefoon;
  int comport = 1;
  std::string setClock = "No";
  std::string autoStart = "No";
  std::string selecteren = "No";
  std::string subfolder;
  std::string fileExt = "PTM";
  std::string password = "1234";
  std::string deleteOnLogger = "No";
  std::string sensorSets = "1";
  std::string email1;
  std::string ftpActive = "0";
  std::string ftpUrl;
  std::string ftpUser;
  std::string ftpPassword;
};

// The files' text as the program writes them: CR LF line ends.
std::string settingsIni(const SettingsSpec& settings);
std::string settingsIni(const std::string& dataFolder, const std::string& backupPath,
                        const std::string& language = "UK", const std::string& analyse = "1");
std::string locationsIni(const std::vector<LocationSpec>& locations);

// North (N1, ticked for the run) and South (S2).
std::vector<LocationSpec> northAndSouth();

// A program folder with both configuration files and the data and backup folders.
struct ProgramFolder {
  TempDir dir;
  std::string data() const { return dir.file("data") + "/"; }
  std::string backup() const { return dir.file("backup") + "/"; }

  void write(const std::vector<LocationSpec>& locations, const std::string& language = "UK",
             const std::string& analyse = "1") const {
    dir.write("VERuzudive.ini", settingsIni(data(), backup(), language, analyse));
    dir.write("DODuveda.ini", locationsIni(locations));
  }
};

}  // namespace vz::test
