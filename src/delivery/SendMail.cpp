/*
 * Builds one Mail from the system settings and the given recipient, subject and body, and hands it
 * to app.mailer with a fresh location watch.
 */
#include "delivery/SendMail.h"

#include "base/App.h"
#include "delivery/DeliveryWatch.h"
#include "platform/Mailer.h"

namespace vz {

DeliveryResult SendMail(App& app, const std::string& recipient, const std::string& subject,
                        const std::string& body) {
  if (!app.mailer) {
    DeliveryResult none;
    none.failure = DeliveryFailure::Other;
    none.reason = "No mail control available";
    return none;
  }
  const SystemSettings& s = app.settings;
  Mailer& mailer = *app.mailer;
  // Set before each send so the deadline counts from this mail, with mailer.mailSeconds as its
  // length.
  mailer.watch = locationWatch(app, mailer.mailSeconds);
  const Mail mail{.server = s.smtpServer,
                  .from = s.mailFrom,
                  .to = recipient,
                  .cc = {},
                  .subject = subject,
                  .body = body,
                  .username = s.smtpUser,
                  .password = s.smtpPassword};
  return mailer.send(mail);
}

}  // namespace vz
