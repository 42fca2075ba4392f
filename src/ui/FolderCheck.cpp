/*
 * Builds the operator-facing text about unusable data and backup folders. FolderProblems checks
 * the two folders in a fixed order, data first and backup second. An empty setting is reported as
 * not set without being checked; any other path goes to folderProblem. Only a nonempty problem
 * adds a line, ending in CR LF. CannotUseText gives the heading that goes before those lines.
 */
#include "ui/FolderCheck.h"

#include <utility>

#include "base/Language.h"
#include "config/PathChecks.h"

namespace vz {

namespace {

constexpr Text5 kDataFolder{"Map voor ontvangen bestanden", "Folder for received files",
                            "Ordner für empfangene Dateien", "Dossier des fichiers reçus",
                            "Cartella dei file ricevuti"};
constexpr Text5 kBackupFolder{"Map voor reservekopieën", "Folder for backup copies",
                              "Ordner für Sicherungskopien", "Dossier des copies de sauvegarde",
                              "Cartella delle copie di riserva"};
constexpr Text5 kCannotUse{
    "Deze map kan niet gebruikt worden:\r\n\r\n", "This folder cannot be used:\r\n\r\n",
    "Dieser Ordner kann nicht verwendet werden:\r\n\r\n", "Ce dossier ne peut pas être utilisé :\r\n\r\n",
    "Questa cartella non può essere usata:\r\n\r\n"};
constexpr Text5 kNotSet{"niet ingevuld", "not set", "nicht angegeben", "non renseigné", "non impostata"};

}  // namespace

std::string CannotUseText(const std::string& language) {
  return kCannotUse.in(language);
}

std::string FolderProblems(const std::string& language, const std::string& dataPath,
                           const std::string& backupPath) {
  const std::pair<const Text5*, const std::string*> folders[] = {{&kDataFolder, &dataPath},
                                                                 {&kBackupFolder, &backupPath}};
  std::string lines;
  for (const auto& [name, folder] : folders) {
    // An empty path never reaches folderProblem, so an unset folder is neither checked nor
    // created.
    const std::string problem = folder->empty() ? kNotSet.in(language) : folderProblem(*folder);
    if (problem.empty()) continue;
    // The path is left out for an unset folder, giving "- Folder for received files: not set".
    lines += "- " + name->in(language) + (folder->empty() ? "" : " " + *folder) + ": " + problem + "\r\n";
  }
  return lines;
}

}  // namespace vz
