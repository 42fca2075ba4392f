/*
 * Mails the report of one location once the settings name a server and a sender, then records the
 * outcome in one of three ways. A success goes to the connection log, a failure with a reply code
 * goes to both logs, and a failure with no code goes to the error log, plus a message box when
 * someone is at the program.
 */
#include "delivery/MailResult.h"

#include "base/App.h"
#include "base/ErrorLog.h"
#include "delivery/SendMail.h"
#include "logs/ConnectionLog.h"
#include "platform/Host.h"

namespace vz {

namespace {

DeliveryResult notConfigured(App& app, const std::string& line) {
  addConnectionLogRow(app, line);
  DeliveryResult r;
  r.failure = DeliveryFailure::Other;
  r.reason = line;
  return r;
}

}  // namespace

DeliveryResult MailResult(App& app, int nr, const std::string& recipient) {
  const SystemSettings& s = app.settings;
  if (s.smtpServer.empty()) return notConfigured(app, "No SMTPserver configured");
  if (s.mailFrom.empty()) return notConfigured(app, "No replay address configured");

  // The subject is the setting or the default, followed by two blanks and the location's name.
  const std::string subject = s.mailSubject.empty() ? "E-mail from VRQ-Total" : s.mailSubject;
  app.host.setBusyPointer(true);
  const DeliveryResult r = SendMail(app, recipient, subject + "  " + app.location(nr).name, app.reportText);
  app.host.setBusyPointer(false);
  if (r.ok) {
    addConnectionLogRow(app, "File send to " + recipient);
  } else if (r.code != 0) {
    addConnectionLogRow(app, "E-mail: [" + std::to_string(r.code) + "] " + r.reason);
    WriteErrorLogOnly(app, failureText(app, "FrmComm.MailResult", recipient + ": " + r.reason));
  } else {
    // Nothing could take the mail at all: the operator is told, unattended the error log.
    WriteErrorLogOnly(app, failureText(app, "FrmComm.MailResult", recipient + ": " + r.reason));
    if (!app.autoMode) app.host.messageBox(r.reason, MsgButtons::Ok, MsgIcon::Exclamation);
  }
  app.host.processEvents();
  return r;
}

}  // namespace vz
