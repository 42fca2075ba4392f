#include "data/SaveData.h"

#include <filesystem>
#include <ostream>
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
// pair is taken as it is. One CR LF closes the file. Written a stretch at a time.
bool writeWithLineEnds(std::ostream& out, std::string_view content) {
  if (content.find("\r\n") != std::string_view::npos) {
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
  } else {
    size_t start = 0;
    for (size_t lf = content.find('\n'); lf != std::string_view::npos; lf = content.find('\n', start)) {
      out.write(content.data() + start, static_cast<std::streamsize>(lf - start));
      out.write("\r\n", 2);
      start = lf + 1;
    }
    out.write(content.data() + start, static_cast<std::streamsize>(content.size() - start));
  }
  out.write("\r\n", 2);
  return static_cast<bool>(out);
}
}  // namespace

bool SaveData(App& app, const std::string& fileName, std::string_view content, const std::string& folder,
              std::string* kept) {
  if (kept) kept->clear();
  if (fileName.empty() || folder.empty()) return false;
  try {
    std::string reason;
    if (!isStorableFileName(fileName, reason)) {
      WriteErrorLog(app, failureText(app, kWhere, "Refused to store a received file: " + reason));
      return false;
    }
    // The logger's bytes are stored as they came: no code page conversion. The new file is
    // made whole beside the old one, which is kept aside when it would lose data.
    const std::string path = joinPath(folder, fileName);
    const std::string temp = tempPathFor(path);
    std::error_code ec;
    const auto write = [content](std::ostream& out) { return writeWithLineEnds(out, content); };
    if (!writeTempFile(temp, write, ec, false, &app.host)) {
      WriteErrorLog(app, failureText(app, kWhere, ec.message()));
      return false;
    }
    std::string keptName;
    if (!keepEarlierFile(folder, fileName, temp, app.host.now(), keptName, ec)) {
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      WriteErrorLog(app, failureText(app, kWhere, ec.message()));
      return false;
    }
    if (kept) *kept = keptName;
    if (!replaceWithTemp(temp, path, ec, &app.host)) {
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
