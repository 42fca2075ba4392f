/*
 * Builds the two configuration files the main-window tests start from. settingsIni writes the
 * settings section with the data and backup paths, the language and the analyse value.
 * locationsIni writes the list header and one block per LocationSpec. ProgramFolder writes both
 * files into one temporary directory and points the settings at data and backup folders inside it.
 */
#pragma once

#include <string>
#include <vector>

#include "support/TempDir.h"

namespace vz::test {

// One location of a prepared location list; only the fields the tests look at.
struct LocationSpec {
  std::string naam;
  std::string code;
  std::string verbinding = "3";
  std::string ip = "127.0.0.1";
  std::string port = "1";
  std::string telefoon;
  // Kept as an int and written with std::to_string, so 1 gives Comport=1.
  int comport = 1;
  std::string tijdsync = "No";
  std::string autostart = "No";
  std::string selecteren = "No";
  std::string subpath;
  std::string fileExt = "PTM";
  std::string paswoord = "1234";
  std::string remotedelete = "No";
  std::string sensorSets = "1";
};

inline std::string settingsIni(const std::string& dataPath, const std::string& backupPath,
                               const std::string& language = "UK", const std::string& analyse = "1") {
  // Only the two paths, the language and the analyse value vary; every other setting is written as
  // a fixed line.
  return "[VERuzudive Instellingen]\r\n"
         "DATAPATH=" +
         dataPath +
         "\r\n"
         "BACKUPDATAPATH=" +
         backupPath +
         "\r\n"
         "DIALNUMBER-PREFIX=\r\n"
         "REPEATCOUNTS=2\r\n"
         "LANGUAGE=" +
         language +
         "\r\n"
         "REDIAL=1\r\n"
         "ANALYSE=" +
         analyse +
         "\r\n"
         "SPEAKERVOL=0\r\n"
         "BLACKLISTRESET=\r\n"
         "SMTPSERVER=\r\n"
         "SMTPID=\r\n"
         "SMTPWW=\r\n"
         "SMTPFROM=\r\n"
         "SMTPSUBJECT=\r\n";
}

inline std::string locationsIni(const std::vector<LocationSpec>& locations) {
  // The same header line the dialog tests use, followed by a blank line.
  std::string s = "[VERuzudive Phonelist]\r\n\r\n";
  for (const LocationSpec& l : locations) {
    // Each block starts with a line break, so a file holds the header, a blank line, then a line
    // break before the first block.
    s += "\r\n[Locatie]\r\n";
    s += "naam=" + l.naam + "\r\nlocatiecode=" + l.code + "\r\ntelefoonnummer=" + l.telefoon +
         "\r\nIPnummer=" + l.ip + "\r\nPoortnummer=" + l.port + "\r\nComport=" + std::to_string(l.comport) +
         "\r\ntijdsync=" + l.tijdsync + "\r\npaswoord=" + l.paswoord + "\r\nremotedelete=" + l.remotedelete +
         "\r\nautostart=" + l.autostart + "\r\nverbinding=" + l.verbinding + "\r\nsubpath=" + l.subpath +
         "\r\nBackupFolder=\r\nFile_ext=" + l.fileExt + "\r\nSelecteren=" + l.selecteren +
         "\r\nSensorSets=" + l.sensorSets +
         "\r\nEmail1=\r\nEmail2=\r\nEmailState1=0\r\nEmailState2=0\r\nFTPactive=0\r\nFTPURL=\r\n"
         "FTPUSER=\r\nFTPPWD=\r\nFTPDELETE=0\r\nTIMEOFFSET=0\r\n";
  }
  return s;
}

// A program folder with both configuration files and the data and backup folders.
struct ProgramFolder {
  TempDir dir;
  // Both paths end in a slash, in the same form as the dataFolder values the other tests set.
  std::string data() const { return dir.file("data") + "/"; }
  std::string backup() const { return dir.file("backup") + "/"; }

  void write(const std::vector<LocationSpec>& locations, const std::string& language = "UK",
             const std::string& analyse = "1") const {
    // Writes both files into dir; the data and backup folders themselves are not created here.
    dir.write("VERuzudive.ini", settingsIni(data(), backup(), language, analyse));
    dir.write("DODuveda.ini", locationsIni(locations));
  }
};

}  // namespace vz::test
