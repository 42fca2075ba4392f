#include "delivery/MailResult.h"

#include <exception>
#include <stdexcept>

#include "base/App.h"
#include "delivery/SendMail.h"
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
    const std::string subject = s.SmtpSubject.empty() ? "E-mail from VRQ-Total" : s.SmtpSubject;
    bool MailOk = true;
    auto onError = [&app, &MailOk](int number, const std::string& text) {
      ConnectionLog(app, "E-mail: [" + std::to_string(number) + "] " + text, LogMode::Row);
      MailOk = false;
    };
    app.host.setBusyPointer(true);
    if (!SendMail(app, recipient, subject + "  " + app.location(nr).naam, app.ReportText, onError, failure))
      throw std::runtime_error(failure);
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
