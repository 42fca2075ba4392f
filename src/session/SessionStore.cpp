#include <limits>
#include <string>
#include <string_view>

#include "base/App.h"
#include "base/ErrorLog.h"
#include "base/SafeFileName.h"
#include "base/SplitFields.h"
#include "data/SaveData.h"
#include "logs/SessionLog.h"
#include "platform/Host.h"
#include "platform/LoggerLink.h"
#include "session/Session.h"

namespace vz::session {

namespace {

std::string mid(const std::string& text, size_t from, size_t length) {
  return from < text.size() ? text.substr(from, length) : std::string();
}

std::string codeOr999(const std::string& code) {
  return trimBlanks(code).empty() ? "999" : code;
}

// The local name of a received file, from its first line and its listed name. Data
// files ("TREND" / "MONITOR") lose their closing CR LF.
void decideName(Session& s, const LineFields& firstLine, const std::string& listed,
                std::string_view& content) {
  const std::string listedUpper = upperLocale(listed);
  if (upperLocale(firstLine[1]) == "TREND" ||
      (upperLocale(firstLine[2]) == "MONITOR" && listedUpper.find("EVENT") == std::string::npos)) {
    s.StationCode = firstLine[0];
    while (s.StationCode.size() < 3) s.StationCode = "0" + s.StationCode;
    const std::string& date = firstLine[4];
    const bool keepOwn = listedUpper.ends_with("ORG") || s.run.options.keepListedNames;
    s.FileName =
        keepOwn ? listed : "DF" + mid(date, 0, 2) + mid(date, 3, 2) + mid(date, 6, 2) + "." + s.StationCode;
    // The line end that storing adds back; a file that lacks it keeps every byte.
    if (content.ends_with("\r\n")) content.remove_suffix(2);
    return;
  }
  const std::string trimmed = upperLocale(trimBlanks(listed));
  if (trimmed == "EVENT.FIL")
    s.FileName = "EVENT." + codeOr999(s.loc.locationCode);
  else if (trimmed == "EVENT.LOG")
    s.FileName = "EVENTLOG." + codeOr999(s.loc.locationCode);
  else
    s.FileName = listed;
}

void notSaved(Session& s, int row) {
  s.fileRow(row).stored = s.dutch() ? "Mislukt" : "Failed";
  s.fileRow(row).mark = "-";
  s.log("File " + s.FileName + " not saved!", "Bestand " + s.FileName + " niet opgeslagen!");
  noteFileFault(s, row, "File " + s.FileName + " not saved!", "Bestand " + s.FileName + " niet opgeslagen!");
  countFailed(s);
}

void refuse(Session& s, const std::string& reason) {
  WriteErrorLog(s.app, failureText(s.app, "FrmComm.StartConnect", "Received file not stored: " + reason));
}

// Names come from the logger; one that would leave the location's folder, or that names
// one of the program's own files there, is refused.
// Two logger files that come out under one name in the same session would overwrite
// each other, and both be deleted on the logger: the second one is refused.
bool storeUnder(Session& s, const std::string& listed, std::string_view content) {
  std::string reason;
  if (!isStorableFileName(s.FileName, reason)) {
    refuse(s, reason);
    return false;
  }
  const auto earlier = s.storedFrom.find(s.FileName);
  if (earlier != s.storedFrom.end() && earlier->second != listed) {
    refuse(s, s.FileName + " already holds " + printableName(earlier->second) + " of this session");
    return false;
  }
  std::string kept;
  const bool saved = SaveData(s.app, s.FileName, content, s.app.locationFolder, &kept);
  if (!kept.empty())
    s.log("File " + s.FileName + " differs from the stored file; the stored one is kept as " + kept + "!",
          "Bestand " + s.FileName + " wijkt af van het opgeslagen bestand; dat is bewaard als " + kept + "!");
  if (!saved) return false;
  s.storedFrom[s.FileName] = listed;
  return true;
}

Next stored(Session& s, int row) {
  App& app = s.app;
  app.stepCode = 1;
  s.fileRow(row).stored = s.FileName;
  s.fileRow(row).mark = "V";
  s.fileFaults.erase(row);
  LocationTally& tally = s.run.tally(s.nr);
  ++tally.stored;
  if (s.PassNo > 0 && tally.failed > 0) --tally.failed;
  s.log("File " + s.FileName + " saved!", "Bestand " + s.FileName + " opgeslagen!");
  if (remoteDelete(s, s.fileRow(row).listed) == Next::Close) return Next::Close;
  if (app.modemLink) s.link.pause(0.5);
  app.stepCode = 3;
  app.nakCount = 0;
  s.PassErrors = 0;
  return Next::Go;
}

}  // namespace

void fillFileRow(Session& s, int row) {
  App& app = s.app;
  const SessionCounters& counters = s.run.counters;
  const int64_t elapsed = s.nowMs() - s.fileStartMs;
  const auto ms =
      static_cast<int32_t>(elapsed < 0 ? 0 : std::min<int64_t>(elapsed, std::numeric_limits<int32_t>::max()));
  app.stepCode = 4;
  FileRow& file = s.fileRow(row);
  file.time = s.link.msToTime(ms);
  app.stepCode = 5;
  file.size = std::to_string(counters.fileSize);
  app.stepCode = 6;
  file.packetsSent = std::to_string(counters.packetsSent);
  app.stepCode = 7;
  file.packetsReceived = std::to_string(counters.packetsReceived);
  app.stepCode = 8;
  app.host.processEvents();
}

StoreResult storeFile(Session& s, int row) {
  App& app = s.app;
  const int64_t size = s.run.counters.fileSize;
  // The logger announced its size: a file that came short lost bytes on the way.
  const auto received = static_cast<int64_t>(s.fileData.size());
  if (received != size) {
    s.log("File " + s.FileName + " not the same size!", "Bestand " + s.FileName + " niet de zelfde grote ");
    if (s.SizeRetries < 2) {
      ++s.SizeRetries;
      return StoreResult::Refetch;
    }
    s.SizeRetries = 0;
    // Three fetches and never the size the logger gave: the file counts as failed.
    fileSkipped(s, row, false,
                std::to_string(received) + " bytes received, " + std::to_string(size) + " announced");
    return StoreResult::Done;
  }
  s.SizeRetries = 0;
  if (s.fileData.empty()) {
    s.fileRow(row).stored = "-";
    s.fileRow(row).mark = "V";
    fillFileRow(s, row);
    s.log("File " + s.FileName + " empty!", "Bestand " + s.FileName + " leeg!");
    if (app.settings.analyse == OnOff::On)
      addSessionLogEntry(
          app, "2  " + s.loc.name + "  " + s.FileName + (s.dutch() ? " bestand leeg!" : " file empty!"));
    return StoreResult::Done;
  }
  const size_t lf = s.fileData.find('\n');
  const LineFields firstLine = splitFields(
      lf == std::string::npos ? std::string_view() : std::string_view(s.fileData).substr(0, lf + 1));
  s.StationCode.clear();
  if (firstLine.last == -1) {
    notSaved(s, row);
  } else {
    std::string_view content = s.fileData;  // the received bytes are stored without a copy
    const std::string listed = s.fileRow(row).listed;
    decideName(s, firstLine, listed, content);
    if (storeUnder(s, listed, content)) {
      if (stored(s, row) == Next::Close) return StoreResult::Close;
    } else {
      // Not on disk: the file stays on the logger, and the location reports the failure.
      notSaved(s, row);
      app.locationError = true;
    }
  }
  fillFileRow(s, row);
  return StoreResult::Done;
}

}  // namespace vz::session
