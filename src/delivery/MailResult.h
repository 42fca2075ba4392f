#pragma once

#include <cstdint>
#include <string>

#include "platform/Delivery.h"

namespace vz {

struct App;

// Mails ReportText of location nr to one address through app.mailer.
DeliveryResult MailResult(App& app, int nr, const std::string& recipient);

}  // namespace vz
