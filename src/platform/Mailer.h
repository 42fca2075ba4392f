#pragma once

#include <string>

#include "platform/Delivery.h"

namespace vz {

struct Mail {
  std::string server;  // "host" or "host:port"
  std::string from;
  std::string to;  // one or more addresses
  std::string cc;
  std::string subject;
  std::string body;
  std::string username;  // empty: no login
  std::string password;
};

// Sends a mail over SMTP and returns when the server took it or refused it.
class Mailer {
 public:
  virtual ~Mailer() = default;

  DeliveryWatch watch;
  // How long the server may keep silent, and how long one mail may take in all.
  double answerSeconds = 60;
  double mailSeconds = 60;

  virtual DeliveryResult send(const Mail& mail) = 0;

 protected:
  Mailer() = default;
  Mailer(const Mailer&) = default;
  Mailer& operator=(const Mailer&) = default;
};

}  // namespace vz
