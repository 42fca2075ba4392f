/*
 * Reads and writes the program's settings file in its folder through kKeys, which ties each file
 * key to a SystemSettings field and a SettingsValues field. SettingsLines hands each key line to
 * storeKey; two keys use their own store functions. The public readSettings records any failure in
 * app.settingsFailure and keeps a copy of what was read in app.settingsInFile. WriteWindowPlace
 * patches only the WINDOW line of the existing text.
 */
#include "config/SettingsFile.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/App.h"
#include "base/ErrorLog.h"
#include "base/ProgramFolder.h"
#include "base/TextFile.h"
#include "config/IniEntries.h"
#include "config/KeyTable.h"
#include "platform/Host.h"

namespace vz {
namespace {

constexpr const char* kIniName = "VERuzudive.ini";
constexpr const char* kBakName = "VERuzudive.bak";

// Stores REPEATCOUNTS into fetchPasses: text that is not a number ends the read with a failure,
// while a number above 255 is replaced by 1 with a notice, so "300" becomes 1 and only the notice
// shows it.
bool storeRepeatCounts(SystemSettings& s, const std::string& value, KeyReadContext& context) {
  double number = 0;
  if (!parseNumber(value, number)) {
    context.failure = context.lineFailure("REPEATCOUNTS value \"" + value + "\" is not a number");
    return false;
  }
  if (number > 255) {
    context.notices.push_back(s.language == "NL" ? "- Het aantal keren herhalen staat op " + value +
                                                       ". Maximaal 255 is toegestaan! > 1 van gemaakt"
                                                 : "- Count of repeat after failed set on com: " + value +
                                                       ". Higher then 255 not correct! > Changed to 1");
    number = 1;
  }
  if (!roundToFileNumber(number, s.fetchPasses)) {
    context.failure = context.lineFailure("REPEATCOUNTS value \"" + value + "\" is out of range");
    return false;
  }
  return true;
}

// An empty value reads as Off; any other text goes to the Choice parser.
bool storeAnalyse(SystemSettings& s, const std::string& value, KeyReadContext&) {
  s.analyse = value.empty() ? Choice<OnOff>(OnOff::Off) : Choice<OnOff>::parse(value);
  return true;
}

using SettingsKey = KeySpec<SystemSettings, SettingsValues>;
using S = SystemSettings;
using V = SettingsValues;

// One table serves both directions: findKey and storeKey use it when reading, keyLines when
// writing.
const SettingsKey kKeys[] = {
    {"DATAPATH", &S::dataFolder, &V::dataFolder},
    {"BACKUPDATAPATH", &S::backupDataFolder, &V::backupDataFolder},
    {"DIALNUMBER-PREFIX", &S::dialPrefix, &V::dialPrefix},
    {"REPEATCOUNTS", storeRepeatCounts, &V::fetchPasses},
    {"LANGUAGE", &S::language, &V::language},
    {"REDIAL", &S::redials, &V::redials},
    {"ANALYSE", storeAnalyse, &V::analyse},
    {"SPEAKERVOL", &S::speakerVolume, &V::speakerVolume},
    {"BLACKLISTRESET", &S::blacklistReset, &V::blacklistReset},
    {"SMTPServer", &S::smtpServer, &V::smtpServer},
    {"SMTPID", &S::smtpUser, &V::smtpUser},
    {"SMTPWW", &S::smtpPassword, &V::smtpPassword},
    {"SMTPFROM", &S::mailFrom, &V::mailFrom},
    {"SMTPSUBJECT", &S::mailSubject, &V::mailSubject},
    {"STALEDAYS", &S::staleDays, &V::staleDays},
    {"ALERTADDRESS", &S::alertAddress, &V::alertAddress},
    {"LINES", &S::linesAtOnce, &V::linesAtOnce},
    {"STATUSDIR", &S::statusFolder, &V::statusFolder},
    {"PROMETHEUSDIR", &S::metricsFolder, &V::metricsFolder},
    {"KEEPDAYS", &S::keepDays, &V::keepDays},
    {"RETRYROUNDS", &S::retryRounds, &V::retryRounds},
    {"RETRYWAIT", &S::retryWaitMinutes, &V::retryWaitMinutes},
    {"WINDOW", &S::windowPlace, &V::windowPlace},
};

class SettingsLines : public IniLineHandler {
 public:
  explicit SettingsLines(SystemSettings& settings) : m_settings(settings) {}
  bool keyLine(const std::string& key, const std::string& value, KeyReadContext& context) override {
    const int k = findKey<SystemSettings, SettingsValues>(kKeys, key);
    // Keys not in the table are passed over and do not stop the read.
    return k < 0 || storeKey(m_settings, kKeys[k], value, context);
  }

 private:
  SystemSettings& m_settings;
};

// Reads the file; returns false only for a wrong header. A failure that ends the reading
// is handed back in `failure`; the caller reports it.
bool readSettings(App& app, std::string& failure) {
  SystemSettings& s = app.settings;
  // Set before reading so a file without a REDIAL line leaves redials at "0".
  s.redials = "0";

  std::string text;
  std::error_code ec;
  // A file that cannot be read is a failure but not a wrong header, so the caller still treats the
  // header as good.
  if (!readConfigTextFile(joinPath(app.programFolder, kIniName), text, ec)) {
    failure = std::string(kIniName) + ": " + ec.message();
    return true;
  }
  KeyReadContext context;
  context.fileName = kIniName;
  SettingsLines lines(s);
  const IniRead result = readKeyLines(readIniEntries(text), IniLayout{}, lines, context);
  // Only a wrong header makes this reader return false, after a message box.
  if (result == IniRead::BadHeader) {
    app.host.messageBox(s.language == "NL" ? "Geen juist of beschadigd VERuzudive.ini!"
                                           : "VERuzudive.ini not found or damaged!");
    return false;
  }
  if (result == IniRead::Failed) {
    failure = context.failure;
    return true;
  }

  // An empty folder is named by the folder check of the window or of the unattended run.
  for (std::string* folder : {&s.dataFolder, &s.backupDataFolder})
    if (!folder->empty() && folder->back() != kSep) *folder += kSep;
  if (s.speakerVolume.empty()) s.speakerVolume = "0";

  if (!context.notices.empty()) {
    std::string box = s.language == "NL"
                          ? "De volgende fouten zijn opgetreden bij het lezen van de initialisatie file: "
                          : "The following errors are found: ";
    box += "\r\n\r\n";
    for (const auto& notice : context.notices) box += notice + "\r\n";
    app.host.messageBox(box, MsgButtons::Ok, MsgIcon::Error);
  }
  return true;
}

}  // namespace

bool readSettings(App& app) {
  std::string failure;
  bool headerOk = true;
  try {
    headerOk = readSettings(app, failure);
  } catch (const std::exception& e) {
    failure = std::string(kIniName) + ": " + e.what();
  }
  // Logged as well as shown, so an unattended run leaves a trace of a damaged file; a run
  // on settings read in part fails its exit status.
  app.settingsFailure = failure;
  if (!failure.empty()) WriteErrorLog(app, failureText(app, "MainConnect.ReadConnectINI", failure));
  // The copy of the file's values is taken whenever the header was good, even when reading stopped
  // part way.
  if (headerOk) app.settingsInFile = app.settings;
  return headerOk;
}

bool writeSettings(App& app, const SettingsValues& v) {
  // Events are handled so the busy pointer shows before the write; it is reset on every path,
  // exceptions included.
  app.host.setBusyPointer(true);
  app.host.processEvents();
  std::string failure;
  try {
    const std::string out =
        "[VERuzudive Instellingen]\r\n" + keyLines<SystemSettings, SettingsValues>(v, kKeys);
    // The rewrite also gets the .bak name; the text it returns is empty on success.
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

// Changes only the WINDOW line of the file as it is on disk, leaving every other line as written,
// and skips the write when the line already holds the place.
bool WriteWindowPlace(App& app, const std::string& place) {
  const std::string path = joinPath(app.programFolder, kIniName);
  std::string text;
  std::error_code ec;
  if (!readTextFile(path, text, ec)) return false;
  const std::string line = "WINDOW=" + place + "\r\n";
  size_t at = text.find("\r\nWINDOW=");
  // A WINDOW line at the very start of the file has no CRLF before it, so it is matched here with
  // at 0.
  if (at == std::string::npos && text.rfind("WINDOW=", 0) == 0) at = 0;
  if (at != std::string::npos) {
    // Steps past the matched CRLF so at points at the W: in "A=1\r\nWINDOW=x\r\n", find gives 3
    // and at becomes 5.
    if (at > 0) at += 2;
    const size_t end = text.find("\r\n", at);
    // The old line takes its CRLF with it; a last line without one runs to the end of the text.
    const std::string old = text.substr(at, end == std::string::npos ? std::string::npos : end + 2 - at);
    if (old == line) return true;
    text.replace(at, old.size(), line);
  } else {
    if (!text.empty() && text.back() != '\n') text += "\r\n";
    text += line;
  }
  if (!writeTextFileAtomic(path, text, ec, true)) {
    WriteErrorLogOnly(app,
                      failureText(app, "FrmComm.WindowPlace", std::string(kIniName) + ": " + ec.message()));
    return false;
  }
  app.settings.windowPlace = place;
  if (app.settingsInFile) app.settingsInFile->windowPlace = place;
  return true;
}

bool SettingsFileExists(const App& app) {
  std::error_code ec;
  const bool exists = std::filesystem::exists(joinPath(app.programFolder, kIniName), ec);
  // A folder that cannot be looked into is not a first start: the reader tells why.
  return exists || ec;
}

// Writes a first settings file with data and backup folders under the program folder, making both
// folders first; returns empty on success, else the reason.
std::string WriteDefaultSettings(App& app) {
  SettingsValues v;
  v.dataFolder = joinPath(app.programFolder, "data") + kSep;
  v.backupDataFolder = joinPath(app.programFolder, "backup") + kSep;
  // One retry of each, as the dialog offers when a count is not set: it has no zero.
  v.fetchPasses = "1";
  v.language = "UK";
  v.redials = "1";
  v.speakerVolume = "0";
  for (const std::string& folder : {v.dataFolder, v.backupDataFolder}) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return folder + ": " + ec.message();
  }
  if (!writeSettings(app, v)) return ErrorText(app);
  return {};
}

}  // namespace vz
