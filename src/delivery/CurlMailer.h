#pragma once

#include "platform/Mailer.h"

namespace vz {

// SMTP over libcurl: STARTTLS whenever the server offers it (implicit TLS on port 465),
// a login only when a user name is set. A password goes only over TLS, except to this
// machine.
class CurlMailer : public Mailer {
 public:
  // An extra CA bundle for servers with a private certificate; empty: the system's.
  std::string caFile;

  DeliveryResult send(const Mail& mail) override;
};

}  // namespace vz
