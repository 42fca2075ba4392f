/*
 * After a session, walks the received file rows of app.run.current, analyses each marked data file
 * when analysis is on, and copies it to the backup folder, reporting progress through
 * run.statusLine and run.progress. A final catchUpBackups pass handles any other stored data file
 * whose copy is missing or older, skipping the names copied in the loop. step and i record the
 * stage and the row, so a failure's error-log entry shows where it stopped. CatchUpBackups
 * performs only that final pass for the current location.
 */
#include "data/CopyReceivedFiles.h"

#include <set>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "base/App.h"
#include "base/ErrorLog.h"
#include "base/Language.h"
#include "base/SafeFileName.h"
#include "config/PathChecks.h"
#include "data/AnalyseFile.h"
#include "data/BackupCopy.h"
#include "data/WholeNumber.h"
#include "logs/SessionLog.h"
#include "platform/Host.h"

namespace vz {

namespace {
// Five texts in Text5's language order, chosen by the language setting.
const Text5 kTitle{"Bestanden worden gekopieerd!", "Files now copying!", "Jetzt kopierende Akten!",
                   "Dossiers copiant maintenant!", "Lime ora che copiano!"};
const Text5 kPrefix{"Bestand ", "File ", "Akte ", "Dossier ", "Lima "};
const Text5 kSuffix{" wordt gekopieerd", " now copying", " jetzt kopierend", " maintenant copiant",
                    " ora copiando"};

constexpr const char* kWhere = "MainLogger.CopyBestanden";

// A location's number settings are 16-bit in the list, as the original kept them.
int wholeNumber16(const std::string& text, const char* what) {
  const auto v = parseWholeNumber(text);
  // The text is parsed as a whole number, then rejected outside -32768..32767 with the field's
  // name in the message, e.g. "SensorSets is not a number: 70000".
  if (!v || *v < INT16_MIN || *v > INT16_MAX)
    throw std::runtime_error(std::string(what) + " is not a number: " + text);
  return static_cast<int>(*v);
}

// The location's own backup folder, else the system's; made when missing. Empty when
// there is none to be had.
std::string backupFolderOf(App& app, const LocationRecord& loc) {
  std::string backup = !loc.backupFolder.empty() ? loc.backupFolder : app.settings.backupDataFolder;
  // Both an unset folder and a true result from MakePath give an empty result, which callers treat
  // as having no backup folder.
  if (backup.empty() || MakePath(backup, &app.host)) return {};
  return backup;
}
}  // namespace

void CatchUpBackups(App& app) {
  // Location numbers run from 1; an out-of-range number or an unset folder makes this a no-op.
  if (app.run.location < 1 || app.run.location >= static_cast<int>(app.locations.size())) return;
  if (app.locationFolder.empty()) return;
  const std::string backup = backupFolderOf(app, app.location(app.run.location));
  if (!backup.empty()) catchUpBackups(app, app.locationFolder, backup, {});
}

void copyReceivedFiles(App& app) {
  int step = 0;
  int i = 0;
  const bool analyse = app.settings.analyse == OnOff::On;
  // Worked out before try so that the catch block can still name the location.
  const bool validLocation =
      app.run.location >= 1 && app.run.location < static_cast<int>(app.locations.size());
  const std::string locationName = validLocation ? app.location(app.run.location).name : std::string();
  RunModel& run = app.run;
  try {
    if (!validLocation) throw std::runtime_error("no current location");
    LocationRecord& loc = app.location(app.run.location);

    const std::string backup = backupFolderOf(app, loc);
    if (backup.empty()) {
      const std::string wanted = !loc.backupFolder.empty() ? loc.backupFolder : app.settings.backupDataFolder;
      // In automatic mode no message box is shown; either way the run ends without an error-log
      // entry.
      if (!app.autoMode) app.host.messageBox(wanted + " not found!");
      app.host.setBusyPointer(false);
      return;
    }

    // This is a reference into the run model, and rows is taken only once; if the list shrinks
    // while events are processed, files.at throws and the catch block logs it.
    const std::vector<FileRow>& files = run.current.files;
    const int rows = static_cast<int>(files.size());
    std::set<std::string> copied;
    // Even with no rows the catch-up pass runs, so files from earlier runs still get copies.
    if (rows == 0) {
      if (!app.locationFolder.empty()) catchUpBackups(app, app.locationFolder, backup, copied);
      app.host.setBusyPointer(false);
      return;
    }

    const std::string& language = app.settings.language;
    app.host.setBusyPointer(true);
    run.statusLine = kTitle.in(language);
    const std::string prefix = kPrefix.in(language);
    const std::string suffix = kSuffix.in(language);
    run.progress.min = 0;
    run.progress.value = 0;
    run.progress.max = rows;
    run.progress.visible = true;
    run.statusVisible = true;
    app.host.processEvents();
    // Errors from here on are logged with Code 1; inside the loop they get Code 2 and the row i,
    // so a failure on row 3 reads "[Regel: 3|Code: 2]".
    step = 1;

    if (analyse) addSessionLogEntry(app, "0   Start session: " + locationName);

    step = 2;
    for (i = 1; i <= rows; ++i) {
      // A copy: the rows may change while events are processed.
      const FileRow file = files.at(static_cast<size_t>(i - 1));
      const std::string& name = file.stored;
      // Only rows marked "V" that name a stored file are handled.
      if (file.mark != "V" || name == "-") continue;

      run.statusLine = prefix + name + suffix;
      app.host.processEvents();

      if (name.find("DF") != std::string::npos) {
        std::string reason;
        // An unsafe name stops the whole run: later rows and the catch-up pass are skipped.
        if (!isSafeFileName(name, reason)) throw std::runtime_error(reason);
        if (analyse) {
          // The defaults are stored in the location record, so they remain after this call.
          if (loc.sensorSets.empty()) loc.sensorSets = "1";
          if (loc.analyseMinimum.empty()) loc.analyseMinimum = "50";
          // Analysis runs before the copy and logs its own errors, so a failed analysis does not
          // stop the copy.
          AnalyseFile(app, app.locationFolder, name, wholeNumber16(loc.sensorSets, "SensorSets"),
                      wholeNumber16(loc.analyseMinimum, "AnalyseMin"), app.run.location);
        }
        std::error_code ec;
        // A failed copy also ends the loop, with the system's reason in the error log.
        if (!backupCopy(app, app.locationFolder, backup, name, ec)) throw std::runtime_error(ec.message());
        // The copied names let the final catchUpBackups skip the files handled here.
        copied.insert(name);
      }

      run.progress.value = i;
      app.host.processEvents();
    }

    catchUpBackups(app, app.locationFolder, backup, copied);
    // Keeps the progress display up for two seconds before hiding it.
    app.host.wait(2.0);
    run.progress.visible = false;
    run.statusVisible = false;

    if (analyse) {
      addSessionLogEntry(app, "0   Close session: " + locationName);
      addSessionLogEntry(app, "0   ");
    }
    app.host.processEvents();
    app.host.setBusyPointer(false);
  } catch (const std::exception& e) {
    if (analyse) addSessionLogEntry(app, "0   Close session:" + locationName + " with errors");
    run.progress.visible = false;
    run.statusVisible = false;
    app.host.setBusyPointer(false);
    WriteErrorLog(app, failureText(app, kWhere,
                                   "[Regel: " + std::to_string(i) + "|Code: " + std::to_string(step) + "] " +
                                       e.what()));
  }
}

}  // namespace vz
