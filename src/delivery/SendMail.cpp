#include "delivery/SendMail.h"

#include "base/App.h"
#include "platform/Host.h"
#include "platform/MailControl.h"

namespace vz {

bool SendMail(App& app, const std::string& recipient, const std::string& subject, const std::string& body,
              const std::function<void(int number, const std::string& text)>& onError, std::string& failure) {
  if (!app.mail) {
    failure = "No mail control available";
    return false;
  }
  const SystemSettings& s = app.settings;
  MailControl& smtp = *app.mail;
  smtp.onError = onError;
  smtp.server = s.SmtpServer;
  smtp.mailfrom = s.SmtpFrom;
  smtp.sendto = recipient;
  smtp.cc.clear();
  smtp.messagesubject = subject;
  smtp.messagetext = body;
  smtp.username = s.SmtpId;
  smtp.password = s.SmtpWw;
  bool taken = false;
  try {
    taken = smtp.Send([&app] { app.host.processEvents(); }, failure);
  } catch (...) {
    smtp.onError = nullptr;
    smtp.password.clear();
    throw;
  }
  // The password stays in the control no longer than the mail needs it.
  smtp.onError = nullptr;
  smtp.password.clear();
  return taken;
}

}  // namespace vz
