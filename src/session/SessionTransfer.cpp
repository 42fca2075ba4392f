#include <algorithm>
#include <cstdlib>
#include <string>

#include "base/App.h"
#include "base/SafeFileName.h"
#include "platform/Host.h"
#include "platform/LoggerLink.h"
#include "platform/PacketPath.h"
#include "session/FileHeader.h"
#include "session/Session.h"

namespace vz::session {

namespace {

// What became of one row: go on with the next row, fetch the same row again, or close.
enum class RowResult { Next, Again, Close };

bool isEventRow(const std::string& name) {
  return name == "EVENT.FIL" || name == "EVENT.LOG";
}

// Opens the file on the logger; false when four sends failed with the link up.
bool openFile(Session& s, int row, Next& next) {
  const std::string name = s.fileRow(row).listed;
  for (int attempt = 1; attempt <= 4; ++attempt) {
    const std::string path = isEventRow(name) ? "\\VRQ\\" + name : s.run.options.filePath + name;
    s.FileName = name;
    if (s.link.openFile(path)) return true;
    if (s.linkLost()) {
      next = Next::Close;
      return false;
    }
  }
  return false;
}

// A header reply's text as it may go into a log line: short and printable.
std::string shown(const std::string& text) {
  return printableName(text.size() > 20 ? text.substr(0, 20) + "..." : text);
}

// A file the session cannot believe or finish: the location fails and the session
// closes, so the run goes on with the next location.
void stopFile(Session& s, int row, const std::string& english, const std::string& dutch) {
  s.log(english, dutch);
  noteFileFault(s, row, english, dutch);
  s.fileRow(row).stored = "-";
  s.fileRow(row).mark = "-";
  fillFileRow(s, row);
  countFailed(s);
  s.app.locationError = true;
  s.run.progress.value = 0;
}

enum class HeaderResult { Got, Missing, Refused, Lost };

// Reads the file header: size and packet count.
HeaderResult readHeader(Session& s, int row) {
  RunModel& run = s.run;
  s.link.pause(s.loc.linkType == LinkType::GsmAnalogue ? 0.3 : 0.2);
  for (int attempt = 1; attempt <= 3; ++attempt) {
    const LoggerReply r = s.receive();
    if (r.ok() && r.type == ReplyType::File) {
      s.app.errorCount = 0;
      ++run.counters.packetsReceived;
      FileHeader header;
      if (checkFileHeader(r.data, r.count, header) != HeaderFault::None) {
        const std::string name = s.fileRow(row).listed;
        const std::string size = shown(r.data);
        const std::string count = shown(r.count);
        stopFile(
            s, row,
            "File " + name + " refused: its header announces " + size + " bytes in " + count + " packets!",
            "Bestand " + name + " geweigerd: de kop meldt " + size + " bytes in " + count + " pakketten!");
        return HeaderResult::Refused;
      }
      if (header.packets != 0) run.counters.packetsTotal = header.packets + 1;
      run.counters.fileSize = header.size;
      s.fileRow(row).size = r.data;
      s.fileRow(row).packetsSent = std::to_string(run.counters.packetsTotal);
      return HeaderResult::Got;
    }
    if (s.linkLost()) return HeaderResult::Lost;
  }
  return HeaderResult::Missing;
}

constexpr const char* kWrongPacket = "Wrong packet number";

std::string errorReason(ReceiveStatus status) {
  switch (status) {
    case ReceiveStatus::Closed:
      return "Port closed";
    case ReceiveStatus::Length:
      return "Packetlenght error";
    case ReceiveStatus::Crc:
      return "CRC error";
    default:
      return "?";
  }
}

enum class PacketsResult { Done, Skipped, Close };

constexpr int64_t kMostReserved = 16 * 1024 * 1024;

// A logger must send exactly the bytes it announced; one that sends more, or too slowly,
// would also hold the run on this file without end.
VZ_PACKET_PATH bool tooMuchData(Session& s, int row, int64_t size) {
  const auto received = static_cast<int64_t>(s.fileData.size());
  if (received <= size) return false;
  const std::string name = s.fileRow(row).listed;
  const std::string bytes = std::to_string(size);
  const std::string got = std::to_string(received);
  stopFile(s, row,
           "File " + name + " stopped: more data than the " + bytes + " bytes announced (" + got + ")!",
           "Bestand " + name + " gestopt: meer gegevens dan de gemelde " + bytes + " bytes (" + got + ")!");
  return true;
}

VZ_PACKET_PATH bool tooSlow(Session& s, int row, int64_t size, int64_t nowMs) {
  const int64_t limit = fileTimeLimitMs(size);
  if (nowMs - s.fileStartMs <= limit) return false;
  const std::string name = s.fileRow(row).listed;
  const std::string seconds = std::to_string(limit / 1000);
  stopFile(s, row, "File " + name + " stopped: not received within " + seconds + " seconds!",
           "Bestand " + name + " gestopt: niet ontvangen binnen " + seconds + " seconden!");
  return true;
}

// Checked once a minute: a logger that trickles its bytes stalls the run as surely as one
// that never ends.
VZ_PACKET_PATH bool belowFloor(Session& s, int row, int64_t size, int64_t nowMs) {
  if (nowMs - s.minuteStartMs < 60000) return false;
  const auto received = static_cast<int64_t>(s.fileData.size());
  const auto before = static_cast<int64_t>(s.minuteStartBytes);
  if (!belowRateFloor(received - before, size - before)) {
    s.minuteStartMs = nowMs;
    s.minuteStartBytes = s.fileData.size();
    return false;
  }
  const std::string name = s.fileRow(row).listed;
  const std::string floor = std::to_string(kMinBytesPerMinute);
  const std::string got = std::to_string(received - before);
  stopFile(s, row, "File " + name + " stopped: " + got + " bytes in a minute, less than " + floor + "!",
           "Bestand " + name + " gestopt: " + got + " bytes in een minuut, minder dan " + floor + "!");
  return true;
}

VZ_PACKET_PATH PacketsResult receivePackets(Session& s, int row) {
  RunModel& run = s.run;
  App& app = s.app;
  const int64_t packets = run.counters.packetsTotal;
  const int64_t size = run.counters.fileSize;
  run.progress.max = static_cast<int>(packets);
  run.progress.value = 0;
  s.fileData.clear();
  // Room for the announced size, within reason: a header alone never takes much memory.
  s.fileData.reserve(static_cast<size_t>(std::clamp<int64_t>(size, 0, kMostReserved)));
  s.minuteStartMs = s.fileStartMs;
  s.minuteStartBytes = 0;
  for (int64_t n = 1; n <= packets; ++n) {
    const int64_t sent = s.nowMs();
    if (tooSlow(s, row, size, sent) || belowFloor(s, row, size, sent)) return PacketsResult::Close;
    ++run.counters.packetsSent;
    bool error = false;
    std::string reason = "?";
    if (!s.link.requestPacket(static_cast<int32_t>(n))) {
      if (s.linkLost()) return PacketsResult::Close;
      error = true;
    } else {
      s.replyWait();
      const LoggerReply r = s.receive();
      run.texts.accessTime = secondsText(s.nowMs() - sent);
      if (r.ok() && r.type == ReplyType::File && r.number != n) {
        // Another packet's data (a late or repeated reply) would be joined in the wrong place.
        error = true;
        reason = kWrongPacket;
      } else if (r.ok() && r.type == ReplyType::File) {
        ++run.counters.packetsReceived;
        s.fileData += r.data;
        if (tooMuchData(s, row, size)) return PacketsResult::Close;
        s.AbortRun = 0;
        s.SkipRun = 0;
      } else {
        error = true;
        reason = errorReason(r.status);
      }
      if (s.linkLost()) return PacketsResult::Close;
    }
    if (error) {
      if (s.linkLost()) return PacketsResult::Close;
      if (s.AbortRun > 4) {
        s.log("Nack from logger received!", "Nack van logger ontvangen!");
        app.locationError = true;
        return PacketsResult::Close;
      }
      ++s.AbortRun;
      ++app.nakCount;
      if (s.SkipRun > 2) {
        fileSkipped(s, row, true, reason);
        run.progress.value = 0;
        return PacketsResult::Skipped;
      }
      ++s.SkipRun;
      ++s.PassErrors;
      ++app.errorCount;
      if (n > 1) {
        --n;
        if (app.serviceMode)
          s.log("Packed (" + std::to_string(n) + ") repeat after error! " + reason,
                "Pakket (" + std::to_string(n) + ") nogmaals ophalen! " + reason);
        s.link.pause(0.5);
      }
    }
    run.progress.value = static_cast<int>(n);
  }
  return PacketsResult::Done;
}

RowResult fetchRow(Session& s, int row) {
  RunModel& run = s.run;
  const std::string name = s.fileRow(row).listed;
  s.fileStartMs = s.nowMs();
  s.log("Start receive " + name, "Ophalen bestand " + name);
  run.counters = {.packetsTotal = 0, .packetsSent = 1, .packetsReceived = 0, .fileSize = 0};
  s.app.host.processEvents();

  Next next = Next::Go;
  if (!openFile(s, row, next)) {
    if (next == Next::Close) return RowResult::Close;
    // The logger would not take the request: the file stays there, is tried again in a
    // later pass, and counts as failed until then.
    fileSkipped(s, row, false, "not opened");
    return RowResult::Next;
  }
  const HeaderResult header = readHeader(s, row);
  if (header == HeaderResult::Lost || header == HeaderResult::Refused) return RowResult::Close;
  if (run.counters.packetsTotal == 0) {
    fileSkipped(s, row, false, header == HeaderResult::Missing ? "no header" : "no packets announced");
    if (header == HeaderResult::Missing) s.app.locationError = true;
    run.progress.value = 0;
    return RowResult::Next;
  }
  switch (receivePackets(s, row)) {
    case PacketsResult::Close:
      return RowResult::Close;
    case PacketsResult::Skipped:
      return RowResult::Next;
    case PacketsResult::Done:
      break;
  }
  switch (storeFile(s, row)) {
    case StoreResult::Close:
      return RowResult::Close;
    case StoreResult::Refetch:
      return RowResult::Again;
    case StoreResult::Done:
      break;
  }
  return RowResult::Next;
}

// Milliseconds since the file phase began (FetchStart is a time of day in seconds).
int32_t sinceFetchStart(Session& s) {
  int64_t ms = static_cast<int64_t>(s.app.host.now().secondsSinceMidnight() * 1000.0) -
               static_cast<int64_t>(s.app.fetchStart) * 1000;
  // The start is rounded to the nearest second and may lie up to half a second ahead;
  // only more than that means the phase ran past midnight.
  if (ms < 0) ms = ms > -1000 ? 0 : ms + 86400000;
  return static_cast<int32_t>(ms);
}

Next perFileCheck(Session& s) {
  App& app = s.app;
  app.stepCode = 9;
  if (!app.run.busy) return Next::Close;
  bool over = true;
  if (app.nakCount >= 11)
    s.log("To much nacks from logger received!", "Nack van logger ontvangen!");
  else if (s.PassErrors >= 16)
    s.log("To much errors received from logger!", "Te veel fouten van logger ontvangen!");
  else if (app.errorCount >= 21)
    s.log("To much communication errors found!", "Fouten bij communicatie");
  else
    over = false;
  if (over) {
    app.locationError = true;
    return Next::Close;
  }
  app.stepCode = 10;
  s.run.texts.totalTime = s.link.msToTime(sinceFetchStart(s));
  return Next::Go;
}

// A file that failed stays on the logger, but the location did not deliver it: it fails,
// with the first such file's reason for the scheduler and the history.
void failOnUnstoredFiles(Session& s) {
  const LocationTally& tally = s.run.tally(s.nr);
  if (tally.failed <= 0 || s.app.locationError || s.fileFaults.empty()) return;
  const auto& [english, dutch] = s.fileFaults.begin()->second;
  const std::string failed = std::to_string(tally.failed);
  const std::string files = std::to_string(tally.files);
  s.log(failed + " of " + files + " files not stored: " + english,
        failed + " van " + files + " bestanden niet opgeslagen: " + dutch);
  s.app.locationError = true;
}

}  // namespace

void countFailed(Session& s) {
  if (s.PassNo == 0) ++s.run.tally(s.nr).failed;
}

void noteFileFault(Session& s, int row, const std::string& english, const std::string& dutchText) {
  s.fileFaults[row] = {english, dutchText};
}

void fileSkipped(Session& s, int row, bool markReceived, const std::string& why) {
  const std::string name = s.fileRow(row).listed;
  s.log("File " + name + " skipped!", "Bestand " + name + " overgeslagen!");
  if (why.empty())
    noteFileFault(s, row, "File " + name + " skipped!", "Bestand " + name + " overgeslagen!");
  else
    noteFileFault(s, row, "File " + name + " skipped: " + why + "!",
                  "Bestand " + name + " overgeslagen: " + why + "!");
  s.fileRow(row).stored = "-";
  if (markReceived) s.fileRow(row).mark = "-";
  fillFileRow(s, row);
  countFailed(s);
}

int32_t totalTimeMs(Session& s) {
  return sinceFetchStart(s);
}

Next transferFiles(Session& s) {
  App& app = s.app;
  RunModel& run = s.run;
  s.PassNo = 0;
  s.PassErrors = 0;
  s.AbortRun = 0;
  s.SkipRun = 0;
  s.SizeRetries = 0;
  for (;;) {
    const int rows = s.fileCount();
    for (int row = 1; row <= rows && row <= s.fileCount();) {
      run.selectedFile = row;
      run.texts.accessTime = "-";
      if (s.PassNo > 0 && s.fileRow(row).mark == "V") {
        ++row;
        continue;
      }
      const RowResult r = fetchRow(s, row);
      if (r == RowResult::Close) return Next::Close;
      if (perFileCheck(s) == Next::Close) return Next::Close;
      if (r == RowResult::Next) ++row;
    }
    app.stepCode = 11;
    const LocationTally& tally = run.tally(s.nr);
    if (s.PassNo + 1 < app.settings.fetchPasses && tally.stored != tally.files) {
      ++s.PassNo;
      s.log("Attempt " + std::to_string(s.PassNo + 1), "Poging " + std::to_string(s.PassNo + 1));
      app.errorCount = 0;
      app.nakCount = 0;
      s.PassErrors = 0;
      continue;
    }
    failOnUnstoredFiles(s);
    return Next::Go;
  }
}

}  // namespace vz::session
