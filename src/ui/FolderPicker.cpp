/*
 * Backs the folder picker: a drive list of mount places, a folder list with the chain of open
 * folders and their sub-folders, and a box for making a new folder. normalFolder gives every path
 * a single form, so the list path, the drive roots and the chosen text compare as plain strings;
 * selectDriveOf depends on this. load must run first: it sets the captions and builds the drives,
 * then opens pickedFolder or the working folder, falling back to home. chooseFolder copies the
 * chosen text into pickedFolder; cancel and queryClose only set closed.
 */
#include "ui/FolderPicker.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <system_error>

#include "base/App.h"
#include "base/Ascii.h"
#include "base/Language.h"
#include "base/ProgramFolder.h"
#include "config/PathChecks.h"

namespace fs = std::filesystem;

namespace vz {

namespace {

// The two buttons say what they do: take the folder shown at the top, or leave it as it was.
constexpr Text5 kChoose{"Deze map kiezen", "Use this folder", "Diesen Ordner nehmen", "Choisir ce dossier",
                        "Usa questa cartella"};
constexpr Text5 kNew{"Nieuw", "New", "Neu", "Nouveau", "Nuovo"};
constexpr Text5 kCancel{"Annuleren", "Cancel", "Abbrechen", "Annuler", "Annulla"};
constexpr Text5 kUnreachable{" is niet bereikbaar.", " cannot be reached.", " ist nicht erreichbar.",
                             " est inaccessible.", " non è raggiungibile."};
constexpr Text5 kBadName{"Geen geldige mapnaam: ", "Not a valid folder name: ", "Kein gültiger Ordnername: ",
                         "Nom de dossier non valable : ", "Nome di cartella non valido: "};
constexpr Text5 kExists{
    "De map bestaat al: ", "The folder exists already: ", "Der Ordner existiert bereits: ",
    "Le dossier existe déjà : ", "La cartella esiste già: "};

// The folder in the list's own form: no "." or ".." steps, no closing separator but for the root.
std::string normalFolder(const std::string& folder) {
  // Example: "/a/./b/../c/" normalises to "/a/c/", and the loop below trims it to "/a/c"; "/"
  // keeps its one character.
  std::string p = fs::path(folder).lexically_normal().string();
  while (p.size() > 1 && p.back() == kSep) p.pop_back();
  return p;
}

// Sub-folders of a folder, hidden ones left out, sorted as a person reads them.
std::vector<std::string> subFolders(const std::string& folder, std::error_code& ec) {
  std::vector<std::string> names;
  // With skip_permission_denied, a folder the user may not read lists as empty instead of setting
  // ec.
  fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code typeEc;
    // An entry whose type cannot be read is skipped; a link to a folder counts as a folder.
    if (!it->is_directory(typeEc)) continue;
    std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    names.push_back(std::move(name));
  }
  // Case-blind order first; names equal apart from case fall back to byte order, so "Data" comes
  // before "data".
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string la = lowerLocale(a), lb = lowerLocale(b);
    return la != lb ? la < lb : a < b;
  });
  return names;
}

// True when the folder is the root itself or lies inside it at a separator, so "/srv/xy" is not
// below "/srv/x"; the root "/" takes any absolute path.
bool isBelow(const std::string& folder, const std::string& root) {
  if (root == std::string(1, kSep)) return !folder.empty() && folder[0] == kSep;
  return folder == root || (folder.size() > root.size() && folder.compare(0, root.size(), root) == 0 &&
                            folder[root.size()] == kSep);
}

}  // namespace

std::string homeFolder() {
  const char* home = std::getenv("HOME");
  // An unset or empty HOME gives the root.
  if (home == nullptr || *home == '\0') return std::string(1, kSep);
  return normalFolder(home);
}

// Linux has no drive letters. What an operator picks a data folder from is the file-system
// root, the home folder and the removable or network volumes mounted by the desktop
// (/media/<user>/<volume>, /run/media/<user>/<volume>) or by hand (/mnt/<volume>, /media/<volume>).
std::vector<std::string> driveRoots(const std::string& home, const std::string& user,
                                    const std::vector<std::string>& mountBases) {
  // The root is always first; add drops empty paths and duplicates, so a home folder that is also
  // a mount shows once.
  std::vector<std::string> roots{std::string(1, kSep)};
  auto add = [&roots](const std::string& p) {
    if (!p.empty() && std::find(roots.begin(), roots.end(), p) == roots.end()) roots.push_back(p);
  };
  if (!home.empty()) add(normalFolder(home));
  std::vector<std::string> bases = mountBases;
  // The default places are used only when the caller gives none; without a user name only /media
  // and /mnt remain.
  if (bases.empty()) {
    bases.push_back("/media");
    if (!user.empty()) {
      bases.push_back("/media/" + user);
      bases.push_back("/run/media/" + user);
    }
    bases.push_back("/mnt");
  }
  for (const std::string& base : bases) {
    std::error_code ec;
    // A place that does not exist yields no names, and its error is ignored.
    for (const std::string& name : subFolders(base, ec)) {
      const std::string p = joinPath(base, name);
      // A user's own folder under /media holds volumes; it is no volume itself.
      if (std::find(bases.begin(), bases.end(), p) != bases.end()) continue;
      add(p);
    }
  }
  return roots;
}

bool FolderList::setPath(const std::string& folder) {
  const std::string p = normalFolder(folder);
  std::error_code ec;
  // On failure path and entries stay as they were.
  if (p.empty() || !fs::is_directory(p, ec)) return false;
  path = p;
  refresh();
  return true;
}

void FolderList::refresh() {
  entries.clear();
  error.clear();
  // The open folders from the root down, each one level deeper.
  std::string built;
  int depth = 0;
  // Example: path "/home/al" gives "/" at depth 0, "/home" at 1, "/home/al" at 2, then its
  // sub-folders at 3; for "/" the loop is skipped and sub-folders sit at depth 1.
  entries.push_back({std::string(1, kSep), std::string(1, kSep), depth++, true});
  // Starts past the leading separator.
  size_t start = 1;
  while (start < path.size()) {
    size_t end = path.find(kSep, start);
    if (end == std::string::npos) end = path.size();
    const std::string name = path.substr(start, end - start);
    built += kSep + name;
    entries.push_back({built, name, depth++, true});
    start = end + 1;
  }
  std::error_code ec;
  for (const std::string& name : subFolders(path, ec))
    entries.push_back({joinPath(path, name), name, depth, false});
  // The open chain is kept even when listing fails; error holds the reason for display.
  if (ec) error = ec.message();
}

FolderPicker::FolderPicker(App& app) : m_app(app) {
  chosenFolder.readOnly = true;
  newFolderName.visible = false;
}

void FolderPicker::load() {
  try {
    const std::string& lang = m_app.settings.language;
    chooseButton.caption = kChoose.in(lang);
    newFolderButton.caption = kNew.in(lang);
    cancelButton.caption = kCancel.in(lang);
    newFolderMode = false;
    newFolderName.visible = false;
    const char* user = std::getenv("USER");
    // A missing USER leaves only /media and /mnt among the default places.
    drives.items = driveRoots(homeFolder(), user != nullptr ? user : "");

    if (pickedFolder.empty()) {
      std::error_code ec;
      const std::string here = fs::current_path(ec).string();
      // With no starting folder the working folder opens, or home when that is not a folder.
      if (ec || !folders.setPath(here)) folders.setPath(homeFolder());
      selectDriveOf(folders.path);
      return;
    }
    // CheckDataPath makes the folder when it is missing. One it cannot make is replaced by
    // the home folder, where the operator can always pick or create one.
    const std::string checked = CheckDataPath(m_app, pickedFolder);
    // A checked path that is not a folder also falls back to home.
    if (checked == "-1" || !folders.setPath(checked)) folders.setPath(homeFolder());
    selectDriveOf(folders.path);
    chosenFolder.text = folders.path;
  } catch (const std::exception& e) {
    // Any exception is shown in a message box; the window keeps whatever state was set up to that
    // point.
    m_app.host.messageBox(e.what());
  }
}

void FolderPicker::selectDriveOf(const std::string& folder) {
  int best = -1;
  size_t bestLength = 0;
  for (size_t i = 0; i < drives.items.size(); ++i) {
    const std::string& root = drives.items[i];
    // The longest matching root wins: "/media/al/usb/x" selects "/media/al/usb" rather than "/";
    // on equal length the first one stays.
    if (isBelow(folder, root) && (best < 0 || root.size() > bestLength)) {
      best = static_cast<int>(i);
      bestLength = root.size();
    }
  }
  // A folder under no root, such as a relative path, leaves index -1 and the text empty.
  drives.listIndex = best;
  drives.text = best >= 0 ? drives.items[static_cast<size_t>(best)] : std::string();
}

void FolderPicker::chooseDrive(int index) {
  if (index < 0 || index >= static_cast<int>(drives.items.size())) return;
  const std::string root = drives.items[static_cast<size_t>(index)];
  // An unreachable drive leaves the list where it was, and the drive box is pointed back at that
  // folder's drive.
  if (!folders.setPath(root)) {
    m_app.host.messageBox(root + kUnreachable.in(m_app.settings.language), MsgButtons::Ok,
                          MsgIcon::Exclamation);
    selectDriveOf(folders.path);
    return;
  }
  drives.listIndex = index;
  drives.text = root;
  chosenFolder.text = folders.path;
}

void FolderPicker::enterFolder(const std::string& folder) {
  if (!folders.setPath(folder)) {
    m_app.host.messageBox(folder + kUnreachable.in(m_app.settings.language), MsgButtons::Ok,
                          MsgIcon::Exclamation);
    // Lists the current folder again, so an entry that vanished disappears.
    folders.refresh();
    return;
  }
  selectDriveOf(folders.path);
  chosenFolder.text = folders.path;
}

void FolderPicker::highlightFolder(const std::string& folder) {
  std::error_code ec;
  // Highlighting changes only the chosen text, not the list's folder; a path that is not a folder
  // is ignored.
  if (fs::is_directory(folder, ec)) chosenFolder.text = normalFolder(folder);
}

void FolderPicker::edit(TextBox& box, const std::string& text) {
  box.text = text;
}

std::string FolderPicker::newText() const {
  return kNew.in(m_app.settings.language);
}

void FolderPicker::newFolder() {
  // The first press only opens the name box and turns the button into OK; the second press acts on
  // the name.
  if (!newFolderMode) {
    newFolderName.text.clear();
    newFolderName.visible = true;
    newFolderButton.caption = "OK";
    newFolderMode = true;
    return;
  }
  const std::string name = newFolderName.text;
  if (!name.empty()) {
    const std::string& lang = m_app.settings.language;
    // The name is one folder level inside the current folder, never a path of its own.
    if (name == "." || name == ".." || name.find(kSep) != std::string::npos ||
        name.find('\0') != std::string::npos) {
      m_app.host.messageBox(kBadName.in(lang) + name, MsgButtons::Ok, MsgIcon::Exclamation);
    } else {
      const std::string folder = joinPath(folders.path, name);
      std::error_code ec;
      // create_directory returns false without an error when the folder already exists, so that
      // case gets its own message.
      const bool made = fs::create_directory(folder, ec);
      if (ec)
        m_app.host.messageBox(folder + ": " + ec.message());
      else if (!made)
        m_app.host.messageBox(kExists.in(lang) + folder);
      else
        enterFolder(folder);
    }
  }
  // Every second press ends new-folder mode, including one with an empty name or an error.
  newFolderMode = false;
  newFolderName.visible = false;
  newFolderButton.caption = newText();
}

void FolderPicker::chooseFolder() {
  pickedFolder = chosenFolder.text;
  closed = true;
}

void FolderPicker::cancel() {
  closed = true;
}

void FolderPicker::queryClose() {
  closed = true;
}

}  // namespace vz
