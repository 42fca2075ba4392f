/*
 * Checks names that come from outside before they become part of a path, and shows control bytes
 * as "?" for log lines. The checks run in a fixed order, and the first rule broken fills reason.
 */
#include "base/SafeFileName.h"

#include "base/Ascii.h"

namespace vz {

namespace {
bool isControl(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u < 0x20 || u == 0x7F;
}
}  // namespace

bool isSafeFileName(const std::string& name, std::string& reason) {
  if (name.empty()) {
    reason = "empty file name";
  } else if (name.find_first_of("/\\") != std::string::npos) {
    reason = "file name holds a path separator: " + printableName(name);
  } else if (name.find(':') != std::string::npos) {
    reason = "file name holds a drive: " + printableName(name);
  } else if (name.front() == '.' || name.find("..") != std::string::npos) {
    reason = "file name leaves the folder: " + printableName(name);
  } else {
    for (char c : name) {
      if (isControl(c)) {
        reason = "file name holds a control character: " + printableName(name);
        return false;
      }
    }
    return true;
  }
  return false;
}

bool isStorableFileName(const std::string& name, std::string& reason) {
  if (!isSafeFileName(name, reason)) return false;
  // The locale lowering can change bytes above 127 as well. The prefixes compared are plain ASCII,
  // so "ZAZEZADA.DAT" becomes "zazezada.dat" and matches.
  const std::string l = lowerLocale(name);
  if (l.starts_with("zazezada.") || l.starts_with(kKeptPrefix) || l.ends_with(".~tmp")) {
    reason = "file name is one of the program's own files: " + printableName(name);
    return false;
  }
  return true;
}

std::string printableName(const std::string& name) {
  std::string out = name;
  // Only bytes below 0x20 and 0x7F are replaced, so UTF-8 names still show as they are.
  for (char& c : out)
    if (isControl(c)) c = '?';
  return out;
}

}  // namespace vz
