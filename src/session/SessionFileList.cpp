/*
 * Builds the session's file list in one of two ways. It either makes a fixed list of one name per
 * month and day, or fetches a listing from the logger packet by packet and splits it into names.
 * To fetch, the list command is sent until a Listing header announces the packet count and byte
 * size. Each packet is then requested in turn and checked against time, rate, announced size and
 * name count. Any refusal clears the list and closes the session; otherwise listComplete logs the
 * list, starts the fetch clock and resets the location's tally.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "base/App.h"
#include "logs/ConnectionLog.h"
#include "platform/Host.h"
#include "platform/LoggerLink.h"
#include "session/FileHeader.h"
#include "session/ListingNames.h"
#include "session/Session.h"

namespace vz::session {

namespace {

// Far above any real logger's list (a year of daily files is some 400 names of a dozen
// bytes); a list beyond it is not believed, and nothing of it is fetched or deleted.
constexpr int64_t kMaxListedFiles = 10000;
// At 16 bytes per name for 10000 names, the announced listing may be at most 160000 bytes.
constexpr int64_t kMaxListingBytes = kMaxListedFiles * 16;
// Such a list takes a few minutes on the slowest line.
constexpr int64_t kMostListingSeconds = 600;

// Each refusal empties the list and clears the selection, so a partial listing never reaches
// fetching or remote delete.
Next listRefused(Session& s, const std::string& english, const std::string& dutch) {
  s.log(english + ", no file fetched!", dutch + ", geen bestand opgehaald!");
  s.run.current.files.clear();
  s.run.selectedFile = 0;
  s.app.locationError = true;
  return Next::Close;
}

Next listTooLong(Session& s) {
  const std::string most = std::to_string(kMaxListedFiles);
  return listRefused(s, "List of files too long (more than " + most + " files)",
                     "Bestandlijst te lang (meer dan " + most + " bestanden)");
}

Next listTooLarge(Session& s) {
  const std::string most = std::to_string(kMaxListingBytes);
  return listRefused(s, "List of files too large (more than " + most + " bytes)",
                     "Bestandlijst te groot (meer dan " + most + " bytes)");
}

// The list's time bounds: a total, and a floor on what every whole minute brings.
struct ListClock {
  int64_t startMs = 0;
  int64_t minuteStartMs = 0;
  int64_t minuteStartBytes = 0;
  int64_t bytes = 0;
};

bool listTooSlow(Session& s, ListClock& c, int64_t size, int64_t nowMs, Next& next) {
  // The total bound is what fileTimeLimitMs grants for the announced size, capped at 600 seconds,
  // and it is counted from the list request.
  const int64_t limit = std::min(fileTimeLimitMs(size), kMostListingSeconds * 1000);
  if (nowMs - c.startMs > limit) {
    const std::string seconds = std::to_string(limit / 1000);
    next = listRefused(s, "List of files not received within " + seconds + " seconds",
                       "Bestandlijst niet ontvangen binnen " + seconds + " seconden");
    return true;
  }
  // The rate floor is tested only once a whole minute has passed in the current window. Passing
  // the test opens a new window at the current byte count.
  if (nowMs - c.minuteStartMs < 60000) return false;
  if (!belowRateFloor(c.bytes - c.minuteStartBytes, size - c.minuteStartBytes)) {
    c.minuteStartMs = nowMs;
    c.minuteStartBytes = c.bytes;
    return false;
  }
  const std::string got = std::to_string(c.bytes - c.minuteStartBytes);
  const std::string floor = std::to_string(kMinBytesPerMinute);
  next = listRefused(s, "List of files: " + got + " bytes in a minute, less than " + floor,
                     "Bestandlijst: " + got + " bytes in een minuut, minder dan " + floor);
  return true;
}

void wholeYearList(Session& s) {
  char name[16];
  for (int month = 1; month <= 12; ++month) {
    for (int day = 1; day <= 31; ++day) {
      // Names run from D0101. to D1231. followed by the file type, 372 in all, including days such
      // as 31 February.
      std::snprintf(name, sizeof name, "D%02d%02d.", month, day);
      s.run.current.files.push_back({.listed = name + s.run.texts.fileType});
    }
  }
}

// Sends the list request until the logger answers with the listing header.
Next requestList(Session& s, int64_t& sentMs) {
  RunModel& run = s.run;
  // Each attempt clears the list and records its send time, which becomes the start of both time
  // bounds in fetchListPackets.
  for (int attempt = 1; attempt <= 4; ++attempt) {
    run.current.files.clear();
    run.selectedFile = 0;
    const int64_t sent = s.nowMs();
    sentMs = sent;
    bool ok = false;
    if (!s.link.listFiles(run.options.mask)) {
      if (s.linkLost()) return Next::Close;
      continue;
    }
    s.replyWait();
    const LoggerReply r = s.receive();
    if (r.ok()) {
      run.texts.accessTime = secondsText(s.nowMs() - sent);
      ++run.counters.packetsReceived;
      if (r.type == ReplyType::Listing) {
        // This is a string comparison, so an empty count or "0" leaves packetsTotal at 0, which
        // fileList treats as no files; a count of "5" gives 6 packets.
        if (r.count > "0") run.counters.packetsTotal = valOf(r.count) + 1;
        run.counters.fileSize = valOf(r.data);
        ok = true;
      }
    }
    if (s.linkLost()) return Next::Close;
    if (ok) return Next::Go;
  }
  s.log("No replay from logger receiving list of files", "Geen reactie opvragen bestandlijst van logger.");
  s.app.locationError = true;
  return Next::Close;
}

Next fetchListPackets(Session& s, int64_t requestMs) {
  RunModel& run = s.run;
  const int64_t packets = run.counters.packetsTotal;
  // Every packet but the closing one carries at least a byte of the listing.
  const int64_t size = run.counters.fileSize;
  if (size > kMaxListingBytes) return listTooLarge(s);
  // Every packet but the last carries at least one byte, so more packets than bytes plus one marks
  // a bogus header; 0 or 1 announced bytes allow 2 packets.
  if (packets - 1 > std::max<int64_t>(size, 1)) return listTooLong(s);
  run.progress.max = static_cast<int>(packets);
  run.progress.value = 0;
  int errors = 0;
  // The total and the first minute window both start at the list request's send time.
  ListClock timing{requestMs, requestMs, 0, 0};
  for (int64_t n = 1; n <= packets; ++n) {
    ++run.counters.packetsSent;
    const int64_t sent = s.nowMs();
    if (Next next = Next::Go; listTooSlow(s, timing, size, sent, next)) return next;
    if (!s.link.requestPacket(static_cast<int32_t>(n))) {
      if (s.linkLost()) return Next::Close;
      if (errors > 2) {
        s.log("No replay from logger received", "Geen reactie van logger ontvangen");
        s.app.locationError = true;
        return Next::Close;
      }
      ++errors;
      // Stepping n back makes the loop retry the same packet. Packet 1 cannot step back, so it is
      // skipped and the listing is marked incomplete. Errors are shared by all packets, so the
      // fourth failure closes the session.
      if (n > 1)
        --n;
      else
        s.listIncomplete = true;
    } else {
      s.replyWait();
      const LoggerReply r = s.receive();
      // A reply numbered for another packet holds another part of the list.
      const bool wrongPacket = r.ok() && r.type == ReplyType::Listing && r.number != n;
      if (r.ok() && r.type == ReplyType::Listing && !wrongPacket) {
        run.texts.accessTime = secondsText(s.nowMs() - sent);
        ++run.counters.packetsReceived;
        timing.bytes += static_cast<int64_t>(r.data.size());
        // More bytes than announced means the header was wrong, so the list is refused before the
        // packet is parsed.
        if (timing.bytes > size)
          return listRefused(s, "List of files larger than the " + std::to_string(size) + " bytes announced",
                             "Bestandlijst groter dan de gemelde " + std::to_string(size) + " bytes");
        parseListPacket(s, r.data);
        // The name count is checked after every packet, so a flood of short names stops just past
        // 10000.
        if (s.fileCount() > kMaxListedFiles) return listTooLong(s);
      } else if (r.type == ReplyType::Nak || wrongPacket) {
        if (errors > 2) {
          // The logger keeps refusing: the list is not whole, so neither is the session.
          s.listIncomplete = true;
          s.app.locationError = true;
          return Next::Close;
        }
        ++errors;
        if (n > 1)
          --n;
        else
          s.listIncomplete = true;
        if (!wrongPacket) s.log("Nack from logger received", "Nack van logger ontvangen");
      } else {
        // Any other reply, such as a bad status or an unexpected type, skips this packet without a
        // retry.
        s.listIncomplete = true;
      }
      if (s.linkLost()) return Next::Close;
    }
    // After a step-back, n names the previous packet, so a retry does not advance the bar.
    run.progress.value = static_cast<int>(n);
    s.app.host.processEvents();
  }
  return Next::Go;
}

void listComplete(Session& s) {
  App& app = s.app;
  RunModel& run = s.run;
  const std::string rows = std::to_string(s.fileCount());
  s.log("List with " + rows + " files received!", "Lijst met " + rows + " bestanden opgehaald!");
  s.log("Files saved on " + app.locationFolder, "Bestanden worden opgeslagen in " + app.locationFolder);
  if (s.listIncomplete) {
    // A list packet that never arrived leaves files unnamed; they stay on the logger.
    s.log("List of files not complete!", "Bestandlijst niet compleet!");
    app.locationError = true;
  }
  addConnectionLogGap(app);
  // The event files are added after the count was logged, so the log omits them while the tally's
  // file total includes them.
  if (app.directoryMask.empty() && app.serviceMode) {
    run.current.files.push_back({.listed = "EVENT.FIL"});
    run.current.files.push_back({.listed = "EVENT.LOG"});
  }
  app.host.processEvents();
  s.link.pause(0.3);
  run.texts.totalTime = "00:00:00:00";
  // fetchStart holds rounded seconds since midnight; closing reads a negative value as a session
  // that never got this far.
  app.fetchStart = static_cast<int32_t>(std::lround(app.host.now().secondsSinceMidnight()));
  run.startAllowed = true;
  app.host.setBusyPointer(false);
  LocationTally& tally = run.tally(s.nr);
  tally.files = s.fileCount();
  tally.stored = 0;
  tally.failed = 0;
  tally.mark = LocationMark::Open;
}

}  // namespace

// listCarry joins a line cut at a packet's end to the start of the next packet; fileList clears it
// before each list.
void parseListPacket(Session& s, std::string data) {
  for (auto& name : listingNames(s.listCarry, std::move(data)))
    s.run.current.files.push_back({.listed = std::move(name)});
}

Next fileList(Session& s) {
  RunModel& run = s.run;
  s.listCarry.clear();
  s.listIncomplete = false;
  if (!run.options.wholeYear) {
    s.log("Files calls with format: " + run.options.mask,
          "Bestanden opvragen met masker: " + run.options.mask);
    run.counters = {.packetsTotal = 0, .packetsSent = 1, .packetsReceived = 0, .fileSize = 0};
    int64_t requestMs = 0;
    if (requestList(s, requestMs) == Next::Close) return Next::Close;
    // The header reply is not a listing packet, so the received count restarts at zero before the
    // packets are fetched.
    run.counters.packetsReceived = 0;
    if (run.counters.packetsTotal == 0) {
      s.log("No files found, only Event Files receiving!",
            "Geen bestanden gevonden, alleen Event Files worden opgehaald!");
    } else if (fetchListPackets(s, requestMs) == Next::Close) {
      return Next::Close;
    }
  } else {
    wholeYearList(s);
  }
  listComplete(s);
  return Next::Go;
}

}  // namespace vz::session
