#pragma once

#include "platform/MailControl.h"

namespace vz {

// The mail control over libcurl's SMTP: STARTTLS whenever the server offers it, a login
// only when a user name is set. A password goes only over TLS, except to this machine.
class CurlMailControl : public MailControl {
 public:
  // An extra CA bundle for servers with a private certificate; empty: the system's.
  std::string caFile;

  bool Send(const std::function<void()>& idle, std::string& failure) override;

 private:
  void raise(int number, const std::string& text);
  bool m_busy = false;
};

}  // namespace vz
