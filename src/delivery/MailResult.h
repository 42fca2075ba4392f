#pragma once

#include <cstdint>
#include <string>

namespace vz {

struct App;

// Mails ReportText of location nr to one address through app.mail.
void MailResult(App& app, int16_t nr, const std::string& recipient);

}  // namespace vz
