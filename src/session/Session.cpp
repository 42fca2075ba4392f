#include "session/Session.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>

#include "base/App.h"
#include "logs/ConnectionLog.h"
#include "platform/Host.h"
#include "session/Connection.h"
#include "session/LoggerLink.h"

namespace vz::session {

Session::Session(App& application, int16_t location)
    : app(application),
      run(application.run),
      link(application.link),
      nr(location),
      loc(application.location(location)) {}

bool Session::dutch() const {
  return app.settings.Language == "NL";
}

void Session::log(const std::string& english, const std::string& dutchText) {
  ConnectionLog(app, dutch() ? dutchText : english, 1);
}

Reply Session::receive() {
  Reply r;
  r.status = link.Receive(r.type, r.number, r.data, r.count);
  app.LastCountText = r.count;
  return r;
}

void Session::replyWait() {
  const std::string& v = loc.verbinding;
  if (v == "0" || v == "3")
    link.Pause(0.2);
  else if (v == "1")
    link.Pause(0.05);
  else if (v == "2" || v == "4")
    link.Pause(0.3);
}

bool Session::linkLost() {
  if (GetConn(app)) return false;
  app.LocationError = true;
  return true;
}

int64_t Session::nowMs() {
  return app.host.now().epochMs();
}

FileRow& Session::fileRow(int row) {
  return run.current.files.at(static_cast<size_t>(row - 1));
}

int Session::fileCount() const {
  return static_cast<int>(run.current.files.size());
}

int64_t valOf(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > std::numeric_limits<int32_t>::max()) {
      value = std::numeric_limits<int32_t>::max();
      break;
    }
  }
  return negative ? -value : value;
}

std::string trimBlanks(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string secondsText(int64_t ms) {
  if (ms < 0) ms = 0;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%lld.%03lld", static_cast<long long>(ms / 1000),
                static_cast<long long>(ms % 1000));
  std::string out = buf;
  while (out.back() == '0') out.pop_back();
  if (out.back() == '.') out.pop_back();
  return out;
}

std::string loggerDateText(const DateTime& t) {
  return formatDdMmYyyy(t);
}

std::string loggerTimeText(const DateTime& t) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%d", t.hour, t.minute, t.second);
  return buf;
}

}  // namespace vz::session
