#include "config/LocationChecks.h"

#include "base/LocationRecord.h"
#include "base/SafeFileName.h"

namespace vz {

namespace {

// C0 controls, DEL, and the C1 controls that bytes undefined in the file's code page
// read as.
bool holdsControl(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto u = static_cast<unsigned char>(text[i]);
    if (u < 0x20 || u == 0x7F) return true;
    if (u == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0) return true;
  }
  return false;
}

}  // namespace

std::string unsafeCodeReason(const std::string& code) {
  std::string reason;
  if (code.empty() || isSafeFileName(code, reason)) return {};
  return "the location code \"" + printableName(code) + "\" cannot name its files (" + reason + ")";
}

std::string unsafeSubFolderReason(const std::string& subpath) {
  if (holdsControl(subpath)) return "the sub-folder holds a control character";
  size_t start = 0;
  while (start <= subpath.size()) {
    size_t end = subpath.find_first_of("/\\", start);
    if (end == std::string::npos) end = subpath.size();
    if (subpath.compare(start, end - start, "..") == 0)
      return "the sub-folder \"" + subpath + "\" leads out of the data folder";
    start = end + 1;
  }
  return {};
}

std::string unusableLocationReason(const LocationRecord& loc, std::set<std::string>& codes) {
  if (loc.name.empty()) return "the location has no name";
  if (holdsControl(loc.name)) return "the name holds a control character or a byte that is no character";
  std::string reason = unsafeCodeReason(loc.locationCode);
  if (reason.empty()) reason = unsafeSubFolderReason(loc.subfolder);
  if (!reason.empty()) return reason;
  // The history and the event file know a location by its code, or its name without one.
  const std::string key = loc.locationCode.empty() ? loc.name : loc.locationCode;
  if (!codes.insert(key).second)
    return "the location code \"" + key + "\" is already taken by an earlier location";
  return {};
}

}  // namespace vz
