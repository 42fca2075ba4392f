#include "delivery/MailResult.h"

#include <exception>
#include <stdexcept>

#include "base/App.h"
#include "logs/ConnectionLog.h"
#include "platform/Host.h"
#include "platform/MailControl.h"

namespace vz {

void MailResult(App& app, int16_t nr, const std::string& recipient) {
  const SystemSettings& s = app.settings;
  if (s.SmtpServer.empty()) {
    ConnectionLog(app, "No SMTPserver configured", LogMode::Row);
    return;
  }
  if (s.SmtpFrom.empty()) {
    ConnectionLog(app, "No replay address configured", LogMode::Row);
    return;
  }

  std::string failure;
  try {
    if (!app.mail) throw std::runtime_error("No mail control available");
    MailControl& smtp = *app.mail;
    const std::string subject = s.SmtpSubject.empty() ? "E-mail from VRQ-Total" : s.SmtpSubject;
    bool MailOk = true;
    smtp.onError = [&app, &MailOk](int number, const std::string& text) {
      ConnectionLog(app, "E-mail: [" + std::to_string(number) + "] " + text, LogMode::Row);
      MailOk = false;
    };
    smtp.server = s.SmtpServer;
    smtp.mailfrom = s.SmtpFrom;
    smtp.sendto = recipient;
    smtp.cc.clear();
    smtp.messagesubject = subject + "  " + app.location(nr).naam;
    smtp.messagetext = app.ReportText;
    smtp.username = s.SmtpId;
    smtp.password = s.SmtpWw;
    app.host.setBusyPointer(true);
    const bool taken = smtp.Send([&app] { app.host.processEvents(); }, failure);
    smtp.onError = nullptr;
    smtp.password.clear();
    if (!taken) throw std::runtime_error(failure);
    if (MailOk) ConnectionLog(app, "File send to " + recipient, LogMode::Row);
    app.host.setBusyPointer(false);
    app.host.processEvents();
  } catch (const std::exception& e) {
    if (app.mail) app.mail->onError = nullptr;
    app.host.setBusyPointer(false);
    if (!app.AutoMode) app.host.messageBox(e.what(), MsgButtons::Ok, MsgIcon::Exclamation);
  }
}

}  // namespace vz
