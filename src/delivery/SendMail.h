#pragma once

#include <functional>
#include <string>

namespace vz {

struct App;

// One mail through app.mail with the settings' server, sender and login: the report mail
// and the alert mails share this road, so TLS and password rules are the same for both.
// Each error the control raises for the mail goes to `onError`. Returns false (with
// `failure` saying why) only when there is no control or it could not take the mail.
bool SendMail(App& app, const std::string& recipient, const std::string& subject, const std::string& body,
              const std::function<void(int number, const std::string& text)>& onError, std::string& failure);

}  // namespace vz
