#pragma once

#include <string>

#include "platform/Delivery.h"

namespace vz {

struct App;

// One mail through app.mailer with the settings' server, sender and login: the report mail
// and the alert mails share this road, so TLS and password rules are the same for both.
// Bounded in time, ended by a stop signal. A failure's code is 0 when no mailer could take it.
DeliveryResult SendMail(App& app, const std::string& recipient, const std::string& subject,
                        const std::string& body);

}  // namespace vz
