#include "data/SaveData.h"

#include <system_error>

#include "base/App.h"
#include "base/ErrorLog.h"
#include "base/ProgramFolder.h"
#include "base/SafeFileName.h"
#include "base/TextFile.h"
#include "data/KeptFile.h"
#include "platform/Host.h"

namespace vz {

namespace {
constexpr const char* kWhere = "MainLogger.SaveData";

// A text without any CR LF gets CR LF for each lone LF; a text with at least one CR LF
// pair is taken as it is. One CR LF closes the file.
std::string withLineEnds(const std::string& content) {
  std::string out;
  if (content.find("\r\n") != std::string::npos) {
    out = content;
  } else {
    out.reserve(content.size() + content.size() / 16 + 2);
    for (char c : content) {
      if (c == '\n') out += '\r';
      out += c;
    }
  }
  out += "\r\n";
  return out;
}
}  // namespace

bool SaveData(App& app, const std::string& fileName, const std::string& content, const std::string& folder,
              std::string* kept) {
  if (kept) kept->clear();
  if (fileName.empty() || folder.empty()) return false;
  try {
    std::string reason;
    if (!isStorableFileName(fileName, reason)) {
      WriteErrorLog(app, failureText(app, kWhere, "Refused to store a received file: " + reason));
      return false;
    }
    // The logger's bytes are stored as they came: no code page conversion.
    const std::string bytes = withLineEnds(content);
    std::error_code ec;
    std::string keptName;
    if (!keepEarlierFile(folder, fileName, bytes, app.host.now(), keptName, ec)) {
      WriteErrorLog(app, failureText(app, kWhere, ec.message()));
      return false;
    }
    if (kept) *kept = keptName;
    if (!writeBytesAtomic(joinPath(folder, fileName), bytes, ec, false, &app.host)) {
      const std::string where = keptName.empty() ? "" : " (the earlier file is kept as " + keptName + ")";
      WriteErrorLog(app, failureText(app, kWhere, ec.message() + where));
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    WriteErrorLog(app, failureText(app, kWhere, e.what()));
    return false;
  }
}

}  // namespace vz
