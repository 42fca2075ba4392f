/*
 * Gathers the helpers that every session phase uses. The constructor binds references to the
 * application's run model, link and location record once. Its methods use them to log by language,
 * receive replies, pause by link type and check the link. The free functions turn logger texts
 * into numbers, and times into the texts that the logger and the log use.
 */
#include "session/Session.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "base/App.h"
#include "logs/ConnectionLog.h"
#include "platform/Host.h"
#include "platform/LoggerLink.h"
#include "platform/PacketPath.h"
#include "session/Connection.h"

namespace vz::session {

Session::Session(App& application, int location)
    : app(application),
      run(application.run),
      link(application.link),
      nr(location),
      loc(application.location(location)) {}

bool Session::dutch() const {
  return app.settings.language == "NL";
}

void Session::log(const std::string& english, const std::string& dutchText) {
  addConnectionLogRow(app, dutch() ? dutchText : english);
}

VZ_PACKET_PATH LoggerReply Session::receive() {
  LoggerReply r = link.receive();
  app.lastCountText = r.count;
  return r;
}

VZ_PACKET_PATH void Session::replyWait() {
  switch (loc.linkType.code()) {
    case LinkType::AnalogueModem:
    case LinkType::Lan:
      link.pause(0.2);
      break;
    case LinkType::Direct:
      link.pause(0.05);
      break;
    case LinkType::GsmAnalogue:
    case LinkType::GsmDigital:
      link.pause(0.3);
      break;
    case LinkType::Other:
      break;
  }
}

// A lost link also raises the app's location error, so callers only need to return Close.
VZ_PACKET_PATH bool Session::linkLost() {
  if (GetConn(app)) return false;
  app.locationError = true;
  return true;
}

VZ_PACKET_PATH int64_t Session::nowMs() {
  return app.host.now().epochMs();
}

// Uses at(), so row 0 or a row past the listing throws out_of_range instead of reading outside the
// list.
FileRow& Session::fileRow(int row) {
  return run.current.files.at(static_cast<size_t>(row - 1));
}

int Session::fileCount() const {
  return static_cast<int>(run.current.files.size());
}

// Skips leading spaces and tabs and one sign, then reads digits up to the first non-digit: "
// -12kB" gives -12 and "abc" gives 0.
int64_t valOf(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Clamping stops the loop at the int32 maximum, so "99999999999" gives 2147483647 instead of
    // overflowing.
    if (value > std::numeric_limits<int32_t>::max()) {
      value = std::numeric_limits<int32_t>::max();
      break;
    }
  }
  return negative ? -value : value;
}

VZ_PACKET_PATH std::string secondsText(int64_t ms) {
  if (ms < 0) ms = 0;
  std::string out = std::to_string(ms / 1000);
  const int fraction = static_cast<int>(ms % 1000);
  if (fraction == 0) return out;
  // The three millisecond digits are zero-padded and their trailing zeros dropped: 1500 gives
  // "1.5", 1234 gives "1.234", and 2000 already returned "2".
  char digits[4] = {static_cast<char>('0' + fraction / 100), static_cast<char>('0' + fraction / 10 % 10),
                    static_cast<char>('0' + fraction % 10), 0};
  size_t length = 3;
  while (digits[length - 1] == '0') --length;
  out += '.';
  out.append(digits, length);
  return out;
}

std::string loggerDateText(const DateTime& t) {
  return formatDdMmYyyy(t);
}

std::string loggerTimeText(const DateTime& t) {
  char buf[24];
  // Seconds are printed unpadded, so 09:05:07 becomes "09:05:7".
  std::snprintf(buf, sizeof buf, "%02d:%02d:%d", t.hour, t.minute, t.second);
  return buf;
}

}  // namespace vz::session
