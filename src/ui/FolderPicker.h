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
std::vector<std::string> DriveRoots(const std::string& home, const std::string& user,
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

// The folder picker: a drive list, a folder list and a new-folder box. `NewPath` carries
// the starting folder in and the chosen folder out. FolderPickerView renders it.
class FolderPicker : public ModalWindow {
 public:
  explicit FolderPicker(App& app);

  // ---- controls -------------------------------------------------------------
  std::string Caption = "Dirlist";
  TextBox txtPathNu;  // read-only: the folder now chosen
  ComboBox Drive1;
  FolderList Dir1;
  Button CmdNieuw{"Nieuw"};
  Button CmdTerug{"Terug"};
  Button CmdSluiten{"Sluiten"};
  TextBox txtPath;  // name of a new folder, shown in new-folder mode only

  // ---- window state -----------------------------------------------------------
  std::string NewPath;
  bool NewFolderMode = false;
  bool Closed = false;

  // ---- behaviour --------------------------------------------------------------
  void Form_Load();
  void Drive1_Change(int index);
  void Dir1_Change(const std::string& folder);  // a folder of the list entered (double click, Enter)
  void Dir1_Click(const std::string& folder);   // a folder highlighted: the one the choice takes
  void Change(TextBox& box, const std::string& text);
  void CmdNieuw_Click();
  void CmdSluiten_Click();
  void CmdTerug_Click();
  void Form_QueryUnload();  // the window's close box: NewPath stays as it was

 private:
  void selectDriveOf(const std::string& folder);
  std::string newText() const;
  App& m_app;
};

}  // namespace vz
