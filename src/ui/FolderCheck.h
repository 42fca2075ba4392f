#pragma once

#include <string>

namespace vz {

// The data and backup folders as the operator knows them: one line for each folder that
// cannot take files ("- Folder for received files /srv/x/: Permission denied"), empty when
// both can. A missing folder is made.
std::string FolderProblems(const std::string& language, const std::string& dataPath,
                           const std::string& backupPath);

// The words before those lines: "This folder cannot be used:" and an empty line.
std::string CannotUseText(const std::string& language);

}  // namespace vz
