#include <cstdint>
#include <optional>
#include <string>

#include "base/App.h"
#include "base/ErrorLog.h"
#include "platform/Host.h"
#include "platform/LoggerLink.h"
#include "session/Session.h"
#include "session/SessionDriver.h"

namespace vz {

namespace session {

namespace {

enum class Attempt { Done, Again, Close };

int twoDigits(const std::string& text, size_t at) {
  const char a = text[at], b = text[at + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
  return (a - '0') * 10 + (b - '0');
}

// Logger clock minus PC clock. The logger tells only its time of day, so the difference
// is taken within half a day either way.
std::optional<int64_t> clockOffset(const std::string& loggerTime, const DateTime& now) {
  if (loggerTime.size() < 8 || loggerTime[2] != ':' || loggerTime[5] != ':') return std::nullopt;
  const int h = twoDigits(loggerTime, 0), m = twoDigits(loggerTime, 3), sec = twoDigits(loggerTime, 6);
  if (h < 0 || h > 23 || m < 0 || m > 59 || sec < 0 || sec > 59) return std::nullopt;
  constexpr int64_t kDay = 86400;
  int64_t diff = (h * 3600 + m * 60 + sec) - (now.hour * 3600 + now.minute * 60 + now.second);
  if (diff > kDay / 2) diff -= kDay;
  if (diff <= -kDay / 2) diff += kDay;
  return diff;
}

// A failed send or a bad receive status: another attempt while the link is up.
Attempt failedExchange(Session& s) {
  return s.linkLost() ? Attempt::Close : Attempt::Again;
}

Attempt readClockOnce(Session& s) {
  if (!s.link.readClock()) return failedExchange(s);
  s.replyWait();
  const LoggerReply r = s.receive();
  if (!r.ok()) return failedExchange(s);
  const bool nak = trimBlanks(r.data) == "NAK";
  if (!trimBlanks(r.data).empty() && !nak) {
    const size_t colon = r.data.find(':');
    if (colon != std::string::npos) {
      const size_t from = colon >= 2 ? colon - 2 : 0;
      s.run.texts.loggerTime = r.data.substr(from, 8);
      s.run.facts.clockOffsetSeconds = clockOffset(s.run.texts.loggerTime, s.app.host.now());
      s.log("Time received from Datalogger: " + s.run.texts.loggerTime,
            "Tijd ontvangen van Datalogger: " + s.run.texts.loggerTime);
    }
    return Attempt::Done;
  }
  if (s.linkLost()) return Attempt::Close;
  if (nak) ++s.app.nakCount;
  s.link.pause(0.5);
  return Attempt::Again;
}

Next readClock(Session& s) {
  for (int attempt = 1; attempt <= 2; ++attempt) {
    const Attempt a = readClockOnce(s);
    if (a == Attempt::Done) return Next::Go;
    if (a == Attempt::Close) return Next::Close;
  }
  s.log("No response on receive time from Datalogger!", "Geen response op opvragen tijd van Datalogger!");
  s.run.tally(s.nr).mark = LocationMark::Failed;
  s.app.locationError = true;
  return Next::Close;
}

bool exchange(Session& s, int32_t number, const std::string& date, const std::string& time) {
  if (!s.link.setClock(number, date, time)) return false;
  return s.receive().ok();
}

Attempt setClockOnce(Session& s, const DateTime& t) {
  const std::string date = loggerDateText(t);
  const std::string time = loggerTimeText(t);
  if (!s.link.setClock(0, date, time)) return failedExchange(s);
  const LoggerReply r = s.receive();
  if (!r.ok()) return failedExchange(s);
  s.replyWait();
  s.run.texts.loggerTime = r.data;
  if (!exchange(s, 1, date, time)) return Attempt::Again;
  if (!s.link.setClock(2, date, time)) return Attempt::Again;
  s.receive();  // the logger's last answer is not looked at
  s.log("Date/Time set on: " + formatDdMmYyyy(t) + "  " + formatHhMmSs(t),
        "Datum/Tijd gezet op: " + formatDdMmYyyy(t) + "  " + formatHhMmSs(t));
  s.link.pause(0.5);
  return Attempt::Done;
}

Next setClock(Session& s) {
  for (int attempt = 1; attempt <= 3; ++attempt) {
    DateTime t = s.app.host.now();
    if (s.loc.timeOffset != 0 && !OffsetNow(s.app, s.nr, t)) {
      // No sound time to send: the logger keeps its clock, and the location reports it.
      s.app.locationError = true;
      return Next::Go;
    }
    const Attempt a = setClockOnce(s, t);
    if (a == Attempt::Done) return Next::Go;
    if (a == Attempt::Close) return Next::Close;
  }
  s.log("No response on transmit time to Datalogger!", "Geen response op verzenden tijd naar Datalogger!");
  s.app.locationError = true;
  return Next::Go;
}

}  // namespace

Next clockPhase(Session& s) {
  if (readClock(s) == Next::Close) return Next::Close;
  // The location row shows the flag as the file spells it; only "Yes" itself sets the clock.
  if (s.loc.setClock.text() == "Yes" && setClock(s) == Next::Close) return Next::Close;
  s.link.pause(0.2);
  s.run.progress.value = 0;
  s.run.progress.visible = true;
  s.run.texts.accessTime = "-";
  return Next::Go;
}

}  // namespace session

// An offset that takes the hour past midnight moves the date by a day: the logger
// then gets the true local time of its own zone. Offsets of a day or more are a
// mistake in the location list; no time is formed and the clock is left alone.
bool OffsetNow(App& app, int nr, DateTime& result) {
  try {
    const int offset = app.location(nr).timeOffset;
    if (offset <= -24 || offset >= 24) {
      WriteErrorLog(app, "Wrong Timeoffset: " + std::to_string(offset));
      return false;
    }
    result = app.host.now().addMs(static_cast<int64_t>(offset) * 3600000);
    return true;
  } catch (const std::exception& e) {
    WriteErrorLog(app, failureText(app, "MainConnect.OffsetNow", e.what()));
    return false;
  }
}

}  // namespace vz
