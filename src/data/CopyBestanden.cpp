/*
 * After a session, walks the rows of FrmComm's LsvFileList, analyses each marked data file when
 * analysis is on, and copies it to the backup folder while showing progress on the form. A final
 * catchUpBackups pass copies any other stored data file whose backup is missing or older, skipping
 * the names already copied. The variables step and i record how far the run got, so a failure's
 * error-log line shows the row and the stage. CatchUpBackups runs only that final pass for the
 * current location.
 */
#include "data/CopyBestanden.h"

#include <set>
#include <stdexcept>
#include <system_error>

#include "base/App.h"
#include "base/ErrorLog.h"
#include "base/Language.h"
#include "config/PathChecks.h"
#include "data/AnalyseFile.h"
#include "data/BackupCopy.h"
#include "data/SafeFileName.h"
#include "data/WholeNumber.h"
#include "logs/SessionLog.h"
#include "platform/Host.h"
#include "ui/FrmComm.h"

namespace vz {

namespace {
// Five texts in Text5's language order, picked by the language setting.
const Text5 kTitle{"Bestanden worden gekopieerd!", "Files now copying!", "Jetzt kopierende Akten!",
                   "Dossiers copiant maintenant!", "Lime ora che copiano!"};
const Text5 kPrefix{"Bestand ", "File ", "Akte ", "Dossier ", "Lima "};
const Text5 kSuffix{" wordt gekopieerd", " now copying", " jetzt kopierend", " maintenant copiant",
                    " ora copiando"};

constexpr const char* kWhere = "MainLogger.CopyBestanden";

int16_t wholeNumber16(const std::string& text, const char* what) {
  const auto v = parseWholeNumber(text);
  // Values outside the 16-bit range are rejected like non-numbers, with the field's name in the
  // message.
  if (!v || *v < INT16_MIN || *v > INT16_MAX)
    throw std::runtime_error(std::string(what) + " is not a number: " + text);
  return static_cast<int16_t>(*v);
}

// The location's own backup folder, else the system's; made when missing. Empty when
// there is none to be had.
std::string backupFolderOf(App& app, const LocationRecord& loc) {
  std::string backup = !loc.BackupFolder.empty() ? loc.BackupFolder : app.settings.BackupDataPath;
  // A true result from MakePath is taken as failure and gives an empty folder, as does having no
  // folder set at all.
  if (backup.empty() || MakePath(backup)) return {};
  return backup;
}
}  // namespace

void CatchUpBackups(App& app) {
  // Location numbers start at 1; any number outside 1 to size minus 1 makes this do nothing.
  if (app.CurrentLocation < 1 || app.CurrentLocation >= static_cast<int>(app.Locations.size())) return;
  if (app.LocationFolder.empty()) return;
  const std::string backup = backupFolderOf(app, app.location(app.CurrentLocation));
  if (!backup.empty()) catchUpBackups(app, app.LocationFolder, backup, {});
}

void CopyBestanden(App& app) {
  int step = 0;
  int i = 0;
  const bool analyse = app.settings.Analyse == OnOff::On;
  // Worked out before try so that the catch block still has the name for its session-log line.
  const bool validLocation =
      app.CurrentLocation >= 1 && app.CurrentLocation < static_cast<int>(app.Locations.size());
  const std::string naam = validLocation ? app.location(app.CurrentLocation).naam : std::string();
  FrmComm& frm = app.frm();
  try {
    if (!validLocation) throw std::runtime_error("no current location");
    LocationRecord& loc = app.location(app.CurrentLocation);

    const std::string backup = backupFolderOf(app, loc);
    // With no backup folder, a message box is shown outside automatic mode, then the call simply
    // returns without an error-log entry.
    if (backup.empty()) {
      const std::string wanted = !loc.BackupFolder.empty() ? loc.BackupFolder : app.settings.BackupDataPath;
      if (!app.AutoMode) app.host.messageBox(wanted + " not found!");
      app.host.setBusyPointer(false);
      return;
    }

    ListView& files = frm.LsvFileList;
    const int rows = files.rowCount();
    std::set<std::string> copied;
    // An empty list still runs the catch-up pass, so files left by an earlier run get their
    // copies.
    if (rows == 0) {
      if (!app.LocationFolder.empty()) catchUpBackups(app, app.LocationFolder, backup, copied);
      app.host.setBusyPointer(false);
      return;
    }

    const std::string& language = app.settings.Language;
    app.host.setBusyPointer(true);
    frm.lblKopie.caption = kTitle.in(language);
    const std::string prefix = kPrefix.in(language);
    const std::string suffix = kSuffix.in(language);
    frm.pg1.min = 0;
    frm.pg1.value = 0;
    frm.pg1.max = rows;
    frm.pg1.visible = true;
    frm.lblKopie.visible = true;
    app.host.processEvents();
    // From here on an error is logged with Code 1; inside the loop it gets Code 2 and the row i,
    // e.g. "[Regel: 3|Code: 2]" for a failure on row 3.
    step = 1;

    if (analyse) SetSessionLog(app, "0   Start session: " + naam, 1);

    step = 2;
    for (i = 1; i <= rows; ++i) {
      const std::string name = files.cell(i, 2);
      // Column 3 holds the mark, and only "V" rows are handled; column 2 holds the stored name,
      // "-" when there is none.
      if (files.cell(i, 3) != "V" || name == "-") continue;

      frm.lblKopie.caption = prefix + name + suffix;
      app.host.processEvents();

      if (name.find("DF") != std::string::npos) {
        std::string reason;
        // An unsafe name aborts the whole run, leaving later rows and the catch-up pass undone.
        if (!isSafeFileName(name, reason)) throw std::runtime_error(reason);
        if (analyse) {
          // The defaults are written into the location record, so they stay set after this call.
          if (loc.SensorSets.empty()) loc.SensorSets = "1";
          if (loc.AnalyseMin.empty()) loc.AnalyseMin = "50";
          // Analysis comes before the copy; AnalyseFile logs its own failures, so they do not stop
          // the loop.
          AnalyseFile(app, app.LocationFolder, name, wholeNumber16(loc.SensorSets, "SensorSets"),
                      wholeNumber16(loc.AnalyseMin, "AnalyseMin"), app.CurrentLocation);
        }
        std::error_code ec;
        // A failed copy throws, so the error log gets the system's reason along with the row
        // number.
        if (!backupCopy(app, app.LocationFolder, backup, name, ec)) throw std::runtime_error(ec.message());
        // Names copied here are passed to catchUpBackups, which then does not check them again.
        copied.insert(name);
      }

      frm.pg1.value = i;
      app.host.processEvents();
    }

    catchUpBackups(app, app.LocationFolder, backup, copied);
    // The two-second wait keeps the progress bar on screen before it is hidden.
    app.host.wait(2.0);
    frm.pg1.visible = false;
    frm.lblKopie.visible = false;

    if (analyse) {
      SetSessionLog(app, "0   Close session: " + naam, 1);
      SetSessionLog(app, "0   ", 1);
    }
    app.host.processEvents();
    app.host.setBusyPointer(false);
  } catch (const std::exception& e) {
    if (analyse) SetSessionLog(app, "0   Close session:" + naam + " with errors", 1);
    frm.pg1.visible = false;
    frm.lblKopie.visible = false;
    app.host.setBusyPointer(false);
    WriteErrorLog(app, failureText(app, kWhere,
                                   "[Regel: " + std::to_string(i) + "|Code: " + std::to_string(step) + "] " +
                                       e.what()));
  }
}

}  // namespace vz
