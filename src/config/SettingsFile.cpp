#include "config/SettingsFile.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/App.h"
#include "base/ErrorLog.h"
#include "config/IniEntries.h"
#include "config/ProgramFolder.h"
#include "config/TextFile.h"
#include "platform/Host.h"

namespace vz {
namespace {

constexpr const char* kIniName = "VERuzudive.ini";
constexpr const char* kBakName = "VERuzudive.bak";

std::string lineFailure(const IniEntry& entry, const std::string& what) {
  return std::string(kIniName) + " line " + std::to_string(entry.line) + ": " + what;
}

// Stores one key line; false with `failure` set when the value cannot be used.
bool storeSetting(App& app, const IniEntry& entry, const std::string& key, const std::string& value,
                  std::vector<std::string>& notices, std::string& failure) {
  SystemSettings& s = app.settings;
  const std::string k = upperAscii(key);
  if (k == "DATAPATH") {
    s.DataPath = value;
  } else if (k == "REDIAL") {
    s.Redial = value;
  } else if (k == "BACKUPDATAPATH") {
    s.BackupDataPath = value;
  } else if (k == "DIALNUMBER-PREFIX") {
    s.Prifix = value;
  } else if (k == "REPEATCOUNTS") {
    double number = 0;
    if (!parseNumber(value, number)) {
      failure = lineFailure(entry, "REPEATCOUNTS value \"" + value + "\" is not a number");
      return false;
    }
    if (number > 255) {
      notices.push_back(s.Language == "NL" ? "- Het aantal keren herhalen staat op " + value +
                                                 ". Maximaal 255 is toegestaan! > 1 van gemaakt"
                                           : "- Count of repeat after failed set on com: " + value +
                                                 ". Higher then 255 not correct! > Changed to 1");
      number = 1;
    }
    int16_t count = 0;
    if (!roundToInt16(number, count)) {
      failure = lineFailure(entry, "REPEATCOUNTS value \"" + value + "\" is out of range");
      return false;
    }
    s.AantalHerhaal = count;
  } else if (k == "LANGUAGE") {
    s.Language = value;
  } else if (k == "ANALYSE") {
    s.Analyse = value.empty() ? "0" : value;
  } else if (k == "SPEAKERVOL") {
    s.SpeakerVol = value;
  } else if (k == "BLACKLISTRESET") {
    s.BlacklistReset = value;
  } else if (k == "SMTPSERVER") {
    s.SmtpServer = value;
  } else if (k == "SMTPID") {
    s.SmtpId = value;
  } else if (k == "SMTPWW") {
    s.SmtpWw = value;
  } else if (k == "SMTPFROM") {
    s.SmtpFrom = value;
  } else if (k == "SMTPSUBJECT") {
    s.SmtpSubject = value;
  }
  return true;
}

// Reads the file; returns false only for a wrong header. A failure that ends the reading
// is handed back in `failure`; the caller reports it.
bool readSettings(App& app, std::string& failure) {
  SystemSettings& s = app.settings;
  s.Redial = "0";
  std::vector<std::string> notices;

  std::string text;
  std::error_code ec;
  if (!readTextFile(joinPath(app.programFolder, kIniName), text, ec)) {
    failure = std::string(kIniName) + ": " + ec.message();
    return true;
  }
  const std::vector<IniEntry> entries = readIniEntries(text);
  for (size_t i = 0; i < entries.size(); ++i) {
    const IniEntry& entry = entries[i];
    if (i == 0) {
      if (upperAscii(entry.text).find("VERUZUDIVE") == std::string::npos) {
        app.host.messageBox(s.Language == "NL" ? "Geen juist of beschadigd VERuzudive.ini!"
                                               : "VERuzudive.ini not found or damaged!");
        return false;
      }
      continue;
    }
    if (entry.text.find('[') != std::string::npos && entry.text.find(']') != std::string::npos) continue;
    std::string line = entry.text;
    std::erase(line, '\t');
    std::string key;
    std::string value;
    std::string why;
    if (!splitKeyLine(line, key, value, why)) {
      failure = lineFailure(entry, why);
      return true;
    }
    if (!storeSetting(app, entry, key, value, notices, failure)) return true;
  }

  if (s.DataPath.empty()) {
    failure = std::string(kIniName) + ": DATAPATH is empty";
    return true;
  }
  if (s.BackupDataPath.empty()) {
    failure = std::string(kIniName) + ": BACKUPDATAPATH is empty";
    return true;
  }
  if (s.DataPath.back() != kSep) s.DataPath += kSep;
  if (s.BackupDataPath.back() != kSep) s.BackupDataPath += kSep;
  if (s.SpeakerVol.empty()) s.SpeakerVol = "0";

  if (!notices.empty()) {
    std::string box = s.Language == "NL"
                          ? "De volgende fouten zijn opgetreden bij het lezen van de initialisatie file: "
                          : "The following errors are found: ";
    box += "\r\n\r\n";
    for (const auto& notice : notices) box += notice + "\r\n";
    app.host.messageBox(box, MsgButtons::Ok, MsgIcon::Error);
  }
  return true;
}

}  // namespace

bool ReadConnectINI(App& app) {
  std::string failure;
  bool headerOk = true;
  try {
    headerOk = readSettings(app, failure);
  } catch (const std::exception& e) {
    failure = std::string(kIniName) + ": " + e.what();
  }
  // Logged as well as shown, so an unattended run leaves a trace of a damaged file.
  if (!failure.empty()) WriteErrorLog(app, failureText(app, "MainConnect.ReadConnectINI", failure));
  return headerOk;
}

bool WriteConnectINI(App& app, const ConnectIniValues& v) {
  app.host.setBusyPointer(true);
  app.host.processEvents();
  std::string failure;
  try {
    std::string out;
    auto line = [&out](const std::string& keyAndEq, const std::string& value) {
      out += keyAndEq + singleLine(value) + "\r\n";
    };
    out += "[VERuzudive Instellingen]\r\n";
    line("DATAPATH=", v.dataPath);
    line("BACKUPDATAPATH=", v.backupDataPath);
    line("DIALNUMBER-PREFIX=", v.dialPrefix);
    line("REPEATCOUNTS=", v.repeatCounts);
    line("LANGUAGE=", v.language);
    line("REDIAL=", v.redial);
    line("ANALYSE=", v.analyse ? "1" : "0");
    line("SPEAKERVOL=", v.speakerVol);
    line("BLACKLISTRESET=", v.blacklistReset);
    line("SMTPServer=", v.smtpServer);
    line("SMTPID=", v.smtpId);
    line("SMTPWW=", v.smtpWw);
    line("SMTPFROM=", v.smtpFrom);
    line("SMTPSUBJECT=", v.smtpSubject);
    failure = rewriteConfigFile(app.programFolder, kIniName, kBakName, out);
  } catch (const std::exception& e) {
    failure = e.what();
  }
  app.host.setBusyPointer(false);
  if (!failure.empty()) {
    WriteErrorLog(app, failureText(app, "FrmConnectInstellingen.WriteConnectINI", failure));
    return false;
  }
  return true;
}

bool SettingsFileExists(const App& app) {
  std::error_code ec;
  const bool exists = std::filesystem::exists(joinPath(app.programFolder, kIniName), ec);
  // A folder that cannot be looked into is not a first start: the reader tells why.
  return exists || ec;
}

std::string WriteDefaultSettings(App& app) {
  ConnectIniValues v;
  v.dataPath = joinPath(app.programFolder, "data") + kSep;
  v.backupDataPath = joinPath(app.programFolder, "backup") + kSep;
  // One retry of each, as the dialog offers when a count is not set: it has no zero.
  v.repeatCounts = "1";
  v.language = "UK";
  v.redial = "1";
  v.speakerVol = "0";
  for (const std::string& folder : {v.dataPath, v.backupDataPath}) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return folder + ": " + ec.message();
  }
  if (!WriteConnectINI(app, v)) return ErrorText(app);
  return {};
}

}  // namespace vz
