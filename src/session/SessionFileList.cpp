#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "base/App.h"
#include "logs/ConnectionLog.h"
#include "platform/Host.h"
#include "session/ListingNames.h"
#include "session/LoggerLink.h"
#include "session/Session.h"
#include "ui/FrmComm.h"

namespace vz::session {

namespace {

// Far above any real logger's list; a list beyond it is not believed, and nothing of it is
// fetched or deleted.
constexpr int64_t kMaxListedFiles = 10000;
constexpr int64_t kMaxListingBytes = kMaxListedFiles * static_cast<int64_t>(kMaxListingLine);

Next listTooLong(Session& s) {
  const std::string most = std::to_string(kMaxListedFiles);
  s.log("List of files too long (more than " + most + " files), no file fetched!",
        "Bestandlijst te lang (meer dan " + most + " bestanden), geen bestand opgehaald!");
  s.frm.LsvFileList.clearRows();
  s.app.LocationError = true;
  return Next::Close;
}

void wholeYearList(Session& s) {
  char name[16];
  for (int month = 1; month <= 12; ++month) {
    for (int day = 1; day <= 31; ++day) {
      std::snprintf(name, sizeof name, "D%02d%02d.", month, day);
      s.frm.LsvFileList.addRow(name + s.frm.txtTypeFile.text);
    }
  }
}

// Sends the list request until the logger answers with the listing header.
Next requestList(Session& s) {
  FrmComm& f = s.frm;
  for (int attempt = 1; attempt <= 4; ++attempt) {
    f.LsvFileList.clearRows();
    const int64_t sent = s.nowMs();
    bool ok = false;
    if (s.link.Send(LoggerCommand::List, 0, f.txtDirmsk.text, "") != 0) {
      if (s.linkLost()) return Next::Close;
      continue;
    }
    s.replyWait();
    const LoggerReply r = s.receive();
    if (r.status == 0) {
      f.txtAccesstime.text = secondsText(s.nowMs() - sent);
      increment(f.txtPakket1);
      if (r.type == ReplyType::Listing) {
        if (r.count > "0") f.txtPakket.text = std::to_string(valOf(r.count) + 1);
        f.txtSize.text = r.data;
        ok = true;
      }
    }
    if (s.linkLost()) return Next::Close;
    if (ok) return Next::Go;
  }
  s.log("No replay from logger receiving list of files", "Geen reactie opvragen bestandlijst van logger.");
  s.app.LocationError = true;
  return Next::Close;
}

Next fetchListPackets(Session& s) {
  FrmComm& f = s.frm;
  const int64_t packets = valOf(f.txtPakket.text);
  // Every packet but the closing one carries at least a byte of the listing.
  const int64_t size = valOf(f.txtSize.text);
  if (size > kMaxListingBytes || packets - 1 > std::max<int64_t>(size, 1)) return listTooLong(s);
  f.pg1.max = static_cast<int>(packets);
  f.pg1.value = 0;
  int errors = 0;
  for (int64_t n = 1; n <= packets; ++n) {
    increment(f.txtPacket2);
    const int64_t sent = s.nowMs();
    if (s.link.Send(LoggerCommand::Packet, static_cast<int32_t>(n), "", "") != 0) {
      if (s.linkLost()) return Next::Close;
      if (errors > 2) {
        s.log("No replay from logger received", "Geen reactie van logger ontvangen");
        s.app.LocationError = true;
        return Next::Close;
      }
      ++errors;
      if (n > 1)
        --n;
      else
        s.listIncomplete = true;
    } else {
      s.replyWait();
      const LoggerReply r = s.receive();
      if (r.status == 0 && r.type == ReplyType::Listing) {
        f.txtAccesstime.text = secondsText(s.nowMs() - sent);
        increment(f.txtPakket1);
        parseListPacket(s, r.data);
        if (f.LsvFileList.rowCount() > kMaxListedFiles) return listTooLong(s);
      } else if (r.type == ReplyType::Nak) {
        if (errors > 2) {
          // The logger keeps refusing: the list is not whole, so neither is the session.
          s.listIncomplete = true;
          s.app.LocationError = true;
          return Next::Close;
        }
        ++errors;
        if (n > 1)
          --n;
        else
          s.listIncomplete = true;
        s.log("Nack from logger received", "Nack van logger ontvangen");
      } else {
        s.listIncomplete = true;
      }
      if (s.linkLost()) return Next::Close;
    }
    f.pg1.value = static_cast<int>(n);
    s.app.host.processEvents();
  }
  return Next::Go;
}

void listComplete(Session& s) {
  App& app = s.app;
  FrmComm& f = s.frm;
  const std::string rows = std::to_string(f.LsvFileList.rowCount());
  s.log("List with " + rows + " files received!", "Lijst met " + rows + " bestanden opgehaald!");
  s.log("Files saved on " + app.LocationFolder, "Bestanden worden opgeslagen in " + app.LocationFolder);
  if (s.listIncomplete) {
    // A list packet that never arrived leaves files unnamed; they stay on the logger.
    s.log("List of files not complete!", "Bestandlijst niet compleet!");
    app.LocationError = true;
  }
  ConnectionLog(app, "", LogMode::EmptyRow);
  if (app.DirMask.empty() && app.ServiceMode) {
    f.LsvFileList.addRow("EVENT.FIL");
    f.LsvFileList.addRow("EVENT.LOG");
  }
  app.host.processEvents();
  s.link.Pause(0.3);
  f.txtTotaaltijd.text = "00:00:00:00";
  app.FetchStart = static_cast<int32_t>(std::lround(app.host.now().secondsSinceMidnight()));
  f.CmdStart.enabled = true;
  app.host.setBusyPointer(false);
  s.setLocationCell(4, std::to_string(f.LsvFileList.rowCount()));
  s.setLocationCell(5, "0");
  s.setLocationCell(6, "0");
  s.setLocationCell(8, "");
}

}  // namespace

void parseListPacket(Session& s, std::string data) {
  for (auto& name : listingNames(s.listCarry, std::move(data))) s.frm.LsvFileList.addRow(name);
}

Next fileList(Session& s) {
  FrmComm& f = s.frm;
  s.listCarry.clear();
  s.listIncomplete = false;
  if (!f.ChkHeelJaar.checked) {
    s.log("Files calls with format: " + f.txtDirmsk.text,
          "Bestanden opvragen met masker: " + f.txtDirmsk.text);
    f.txtPakket.text = "0";
    f.txtSize.text = "0";
    f.txtPacket2.text = "1";
    f.txtPakket1.text = "0";
    if (requestList(s) == Next::Close) return Next::Close;
    f.txtPakket1.text = "0";
    if (f.txtPakket.text == "0") {
      s.log("No files found, only Event Files receiving!",
            "Geen bestanden gevonden, alleen Event Files worden opgehaald!");
    } else if (fetchListPackets(s) == Next::Close) {
      return Next::Close;
    }
  } else {
    wholeYearList(s);
  }
  listComplete(s);
  return Next::Go;
}

}  // namespace vz::session
