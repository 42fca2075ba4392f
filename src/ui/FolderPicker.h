#pragma once

#include <string>
#include <vector>

#include "platform/Host.h"
#include "ui/ControlState.h"

namespace vz {

struct App;

// The user's home folder ("/" when the system names none).
std::string homeFolder();

// The places the folder picker offers as "drives": the file-system root, the home folder,
// and the volumes mounted under /media, /media/<user>, /run/media/<user> and /mnt (each
// one folder below those places). `mountBases` replaces those places in tests.
std::vector<std::string> driveRoots(const std::string& home, const std::string& user,
                                    const std::vector<std::string>& mountBases = {});

// One line of the folder list: the open folders from the drive down to the current one,
// then the sub-folders of the current folder.
struct FolderEntry {
  std::string path;   // full path
  std::string name;   // shown text
  int depth = 0;      // indentation level
  bool open = false;  // on the way to the current folder (or the current folder itself)
};

// The folder list: its current folder and what it shows.
struct FolderList {
  std::string path;  // no closing separator, except for the root "/"
  std::vector<FolderEntry> entries;
  std::string error;  // why the sub-folders could not be listed, empty when they could
  bool enabled = true;

  // Moves to a folder and lists it. False (nothing changed) when it is not a folder.
  bool setPath(const std::string& folder);
  void refresh();
};

// The folder picker: a drive list, a folder list and a new-folder box. `pickedFolder` carries
// the starting folder in and the chosen folder out. FolderPickerView renders it.
class FolderPicker : public ModalWindow {
 public:
  explicit FolderPicker(App& app);

  // ---- controls -------------------------------------------------------------
  std::string caption = "Dirlist";
  TextBox chosenFolder;  // read-only: the folder now chosen
  ComboBox drives;
  FolderList folders;
  Button newFolderButton{"Nieuw"};
  Button cancelButton{"Terug"};
  Button chooseButton{"Sluiten"};
  TextBox newFolderName;  // name of a new folder, shown in new-folder mode only

  // ---- window state -----------------------------------------------------------
  std::string pickedFolder;
  bool newFolderMode = false;
  bool closed = false;

  // ---- behaviour --------------------------------------------------------------
  void load();
  void chooseDrive(int index);
  void enterFolder(const std::string& folder);      // a folder of the list entered (double click, Enter)
  void highlightFolder(const std::string& folder);  // a folder highlighted: the one the choice takes
  void edit(TextBox& box, const std::string& text);
  void newFolder();
  void chooseFolder();
  void cancel();
  void queryClose();  // the window's close box: pickedFolder stays as it was

 private:
  void selectDriveOf(const std::string& folder);
  std::string newText() const;
  App& m_app;
};

}  // namespace vz
