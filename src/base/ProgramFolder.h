#pragma once

#include <string>

namespace vz {

// What decides where the program keeps its files.
struct FolderClues {
  std::string homeVariable;           // VERUZUDIVE_HOME, empty when unset
  std::string exeFolder;              // the executable's own folder
  bool exeFolderHasSettings = false;  // a portable install: VERuzudive.ini beside the executable
  std::string xdgDataHome;            // XDG_DATA_HOME, empty when unset
  std::string userHome;               // HOME
};

// The folder of the settings file, the location list and the error log, in this order:
// VERUZUDIVE_HOME; the executable's folder when it holds a settings file; the user's
// data folder ($XDG_DATA_HOME/veruzudive, by default ~/.local/share/veruzudive).
std::string chooseProgramFolder(const FolderClues& clues);

// The same, from this process's environment; the user's data folder is made when it is
// the choice and missing. `argv0` is used only when the executable's path cannot be
// asked of the system.
std::string findProgramFolder(const char* argv0);

// A program folder with the set-group-id bit is shared by its group (the packaged service's
// folder, configured by the members of its group): from here on the files and folders this
// process makes are writable by that group, whatever the user's umask keeps from it.
// Files for others stay as the umask says. Returns whether the folder is shared.
bool shareWithFolderGroup(const std::string& folder);

// The platform's folder separator ("/" here; "\" on Windows).
constexpr char kSep = '/';

// Joins a folder and a name with exactly one separator between them.
std::string joinPath(const std::string& folder, const std::string& name);

}  // namespace vz
