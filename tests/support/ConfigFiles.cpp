/*
 * Builds the text of the two configuration files a test puts in a program folder: the settings
 * file from a SettingsSpec and the location list from LocationSpecs, with every key on its own CR
 * LF line. The four-string settingsIni overload sets only the paths, the language and the analysis
 * switch, and keeps the other SettingsSpec defaults. northAndSouth gives a two-location list ready
 * for locationsIni.
 */
#include "support/ConfigFiles.h"

namespace vz::test {

std::string settingsIni(const SettingsSpec& s) {
  // Keys the spec does not hold are written empty or with a fixed value. STALEDAYS is written only
  // when staleDays is non-empty, so an empty value leaves the key out.
  return "[VERuzudive Instellingen]\r\nDATAPATH=" + s.dataFolder + "\r\nBACKUPDATAPATH=" + s.backupPath +
         "\r\nDIALNUMBER-PREFIX=\r\nREPEATCOUNTS=" + s.repeats + "\r\nLANGUAGE=" + s.language +
         "\r\nREDIAL=" + s.redials + "\r\nANALYSE=" + s.analyse +
         "\r\nSPEAKERVOL=0\r\nBLACKLISTRESET=\r\nSMTPSERVER=" + s.smtpServer + "\r\nSMTPID=" + s.smtpUser +
         "\r\nSMTPWW=" + s.smtpPassword + "\r\nSMTPFROM=" + s.mailFrom + "\r\nSMTPSUBJECT=" + s.mailSubject +
         "\r\n" + (s.staleDays.empty() ? "" : "STALEDAYS=" + s.staleDays + "\r\n");
}

std::string settingsIni(const std::string& dataPath, const std::string& backupPath,
                        const std::string& language, const std::string& analyse) {
  return settingsIni(SettingsSpec{
      .dataFolder = dataPath, .backupPath = backupPath, .language = language, .analyse = analyse});
}

std::string locationsIni(const std::vector<LocationSpec>& locations) {
  // A blank line follows the header, and each location adds another blank line before its own
  // [Locatie] section, so the same section name repeats once per location.
  std::string s = "[VERuzudive Phonelist]\r\n\r\n";
  for (const LocationSpec& l : locations) {
    s += "\r\n[Locatie]\r\n";
    s += "naam=" + l.name + "\r\nlocatiecode=" + l.code + "\r\ntelefoonnummer=" + l.telefoon +
         "\r\nIPnummer=" + l.ip + "\r\nPoortnummer=" + l.port + "\r\nComport=" + std::to_string(l.comport) +
         "\r\ntijdsync=" + l.setClock + "\r\npaswoord=" + l.password +
         "\r\nremotedelete=" + l.deleteOnLogger + "\r\nautostart=" + l.autoStart +
         "\r\nverbinding=" + l.linkType + "\r\nsubpath=" + l.subfolder +
         "\r\nBackupFolder=\r\nFile_ext=" + l.fileExt + "\r\nSelecteren=" + l.selecteren +
         "\r\nSensorSets=" + l.sensorSets + "\r\nEmail1=" + l.email1 +
         "\r\nEmail2=\r\nEmailState1=0\r\nEmailState2=0\r\nFTPactive=" + l.ftpActive +
         "\r\nFTPURL=" + l.ftpUrl + "\r\nFTPUSER=" + l.ftpUser + "\r\nFTPPWD=" + l.ftpPassword +
         "\r\nFTPDELETE=0\r\nTIMEOFFSET=0\r\n";
  }
  return s;
}

std::vector<LocationSpec> northAndSouth() {
  // Only name and code are given, so the rest keep their defaults; only North gets Selecteren=Yes.
  LocationSpec north{"North", "N1"};
  north.selecteren = "Yes";
  return {north, {"South", "S2"}};
}

}  // namespace vz::test
