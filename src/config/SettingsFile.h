#pragma once

#include <cstdint>
#include <string>

namespace vz {

struct App;

// What the system settings dialog holds when it saves: the texts of its boxes and lists.
struct SettingsValues {
  std::string dataFolder;
  std::string backupDataFolder;
  std::string dialPrefix;
  std::string fetchPasses;
  std::string language;
  std::string redials;
  bool analyse = false;
  std::string speakerVolume;
  std::string blacklistReset;
  std::string smtpServer;
  std::string smtpUser;
  std::string smtpPassword;
  std::string mailFrom;
  std::string mailSubject;
  int staleDays = 2;
  std::string alertAddress;
  int linesAtOnce = 1;
  std::string statusFolder = "status";
  std::string metricsFolder;
  int keepDays = 0;
  int retryRounds = 0;
  int retryWaitMinutes = 5;
  std::string windowPlace;

  bool operator==(const SettingsValues&) const = default;
};

// Reads "VERuzudive.ini" into app.settings. False only when the header entry lacks
// the marker word; true in every other case, also after a failure.
bool readSettings(App& app);

// True when "VERuzudive.ini" is in the program folder (or cannot be looked for).
bool SettingsFileExists(const App& app);

// A first start: makes "data" and "backup" inside the program folder and writes a
// settings file pointing at them: English, one redial and one repeat (the dialog's own
// defaults), every other value as the reader's default.
// Empty on success, else why not.
std::string WriteDefaultSettings(App& app);

// Puts the main window's place into "VERuzudive.ini" (the WINDOW line) and nothing else:
// no backup copy is made, it would push the operator's last settings out of the ".bak".
// True on success or when the line holds that place already.
bool WriteWindowPlace(App& app, const std::string& place);

// Writes "VERuzudive.ini" from the dialog's values, after the ".bak" copy.
// True on success (the dialog then clears its changed flag).
bool writeSettings(App& app, const SettingsValues& values);

}  // namespace vz
