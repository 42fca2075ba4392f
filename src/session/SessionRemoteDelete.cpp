/*
 * Deletes a listed file on the logger when the location allows it. It spares today's BT file and
 * event, backup and original files, and logs whether the logger confirmed the delete.
 */
#include <cstdio>
#include <string>

#include "base/App.h"
#include "platform/Host.h"
#include "platform/LoggerLink.h"
#include "session/Session.h"

namespace vz::session {

namespace {

// Files the logger must keep: today's "BT" file and event, backup and original files.
bool spared(const std::string& name, const DateTime& today) {
  char bt[16];
  // Only month and day form the pattern, so 7 March gives "BT0307". It is matched anywhere in the
  // name and with case, unlike the uppercased checks below.
  std::snprintf(bt, sizeof bt, "BT%02d%02d", today.month % 100, today.day % 100);
  if (name.find(bt) != std::string::npos) return true;
  const std::string u = upperLocale(name);
  return u.find("EVENT") != std::string::npos || u.find(".BAK") != std::string::npos ||
         u.find(".ORG") != std::string::npos;
}

}  // namespace

Next remoteDelete(Session& s, const std::string& name) {
  App& app = s.app;
  app.stepCode = 2;
  if (spared(name, app.host.now()) || trimBlanks(name).empty() || !isYes(s.loc.deleteOnLogger))
    return Next::Go;
  app.stepCode = 102;
  // The failure text is built once in the session's language and passed as both log texts.
  const std::string failed =
      s.dutch() ? "Bestand " + name + " niet remote verwijderd!" : "Files " + name + " remote delete failed!";
  if (!s.link.deleteFile(name)) {
    if (s.linkLost()) return Next::Close;
    s.log(failed, failed);
    return Next::Go;
  }
  const DateTime sent = app.host.now();
  ReplyType type = ReplyType::None;
  // Replies are polled after each pause until an Ack, a Nak or a bare "ACK" text arrives. Polling
  // stops after one second, or when the day changes.
  for (;;) {
    s.link.pause(0.1);
    const LoggerReply r = s.receive();
    type = r.type;
    if (type == ReplyType::Ack || type == ReplyType::Nak || r.data == "ACK") break;
    const DateTime now = app.host.now();
    if (now.dayNumber() != sent.dayNumber() || now.epochMs() - sent.epochMs() >= 1000) break;
  }
  if (type == ReplyType::Ack || type == ReplyType::File) {
    s.log("Files " + name + " remote deleted!", "Bestand " + name + " remote verwijderd!");
  } else {
    s.log(failed, failed);
  }
  s.link.pause(0.3);
  return Next::Go;
}

}  // namespace vz::session
