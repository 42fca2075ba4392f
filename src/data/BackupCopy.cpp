/*
 * Copies stored data files to a backup folder and finds files whose copy is missing or older,
 * writing each outcome to the connection log in Dutch or English. backupCopy streams the file into
 * a temporary path, lets keepEarlierFile set aside a differing earlier copy, then puts the
 * temporary file in place. catchUpBackups walks the folder and calls backupCopy for each file it
 * selects.
 */
#include "data/BackupCopy.h"

#include <filesystem>
#include <fstream>

#include "base/App.h"
#include "base/ErrorLog.h"
#include "base/Language.h"
#include "base/ProgramFolder.h"
#include "base/SafeFileName.h"
#include "base/TextFile.h"
#include "data/KeptFile.h"
#include "logs/ConnectionLog.h"
#include "platform/Host.h"

namespace fs = std::filesystem;

namespace vz {

namespace {
void log(App& app, const std::string& english, const std::string& dutch) {
  // nlOrEn picks the Dutch or the English text according to the language setting.
  addConnectionLogRow(app, nlOrEn(app.settings.language, dutch, english));
}

// A stored data file as the copy step knows it: "DF" in its name, and none of the
// program's own files (kept-aside files, the event file, temporary files).
bool isStoredDataFile(const fs::directory_entry& entry) {
  std::error_code ec;
  if (!entry.is_regular_file(ec)) return false;
  const std::string name = entry.path().filename().string();
  std::string reason;
  // Both the "DF" part and the name check must hold; the reason text is not used here.
  return name.find("DF") != std::string::npos && isStorableFileName(name, reason);
}

bool backupIsCurrent(const fs::path& file, const fs::path& copy) {
  std::error_code ec;
  const auto copyTime = fs::last_write_time(copy, ec);
  // A missing copy, or one whose time cannot be read, means a copy is needed.
  if (ec) return false;
  const auto fileTime = fs::last_write_time(file, ec);
  // Equal times count as current; an unreadable file time returns false, so backupCopy is tried on
  // that file.
  return !ec && fileTime <= copyTime;
}
}  // namespace

bool backupCopy(App& app, const std::string& folder, const std::string& backup, const std::string& name,
                std::error_code& ec) {
  // Copied and compared in blocks, so a large file costs no more memory than a small one.
  const std::string target = joinPath(backup, name);
  const std::string temp = tempPathFor(target);
  std::ifstream in(joinPath(folder, name), std::ios::binary);
  if (!in) {
    ec = std::make_error_code(std::errc::no_such_file_or_directory);
    return false;
  }
  const auto copy = [&in](std::ostream& out) { return copyBlocks(in, out); };
  // The target is not touched until the whole file has been written to the temporary path.
  if (!writeTempFile(temp, copy, ec, false, &app.host)) return false;
  std::string kept;
  if (!keepEarlierFile(backup, name, temp, app.host.now(), kept, ec)) {
    std::error_code ignored;
    // Removing the temporary file keeps a failed step from leaving a stray file in the backup
    // folder.
    fs::remove(temp, ignored);
    return false;
  }
  if (!kept.empty())
    log(app, "Backup copy of " + name + " differs from the file; the earlier copy is kept as " + kept + "!",
        "Reservekopie van " + name + " wijkt af van het bestand; de eerdere kopie is bewaard als " + kept +
            "!");
  // When the replace fails, ec carries the reason.
  return replaceWithTemp(temp, target, ec, &app.host);
}

void catchUpBackups(App& app, const std::string& folder, const std::string& backup,
                    const std::set<std::string>& done) {
  std::error_code ec;
  // An iteration error ends the walk and leaves ec set for the check after the loop.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (done.contains(name) || !isStoredDataFile(*it) || backupIsCurrent(it->path(), joinPath(backup, name)))
      continue;
    std::error_code copyError;
    if (backupCopy(app, folder, backup, name, copyError))
      log(app, "Backup copy of " + name + " made afterwards!",
          "Reservekopie van " + name + " alsnog gemaakt!");
    else
      WriteErrorLog(app, failureText(app, "MainLogger.CopyBestanden", name + ": " + copyError.message()));
  }
  // A missing data folder is passed over in silence; any other listing failure is logged once.
  if (ec && ec != std::errc::no_such_file_or_directory)
    WriteErrorLog(app, failureText(app, "MainLogger.CopyBestanden", folder + ": " + ec.message()));
}

}  // namespace vz
