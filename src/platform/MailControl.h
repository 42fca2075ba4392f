#pragma once

#include <functional>
#include <string>

namespace vz {

// The SMTP mail control of the main window: the program sets its properties, calls
// Send and listens to its error event.
class MailControl {
 public:
  virtual ~MailControl() = default;

  std::string server;  // "host" or "host:port"
  std::string mailfrom;
  std::string sendto;
  std::string cc;
  std::string messagesubject;
  std::string messagetext;
  std::string username;  // empty: no login
  std::string password;

  // Error event: raised for each failure of the mail in progress, possibly several.
  std::function<void(int number, const std::string& text)> onError;

  // Sends one mail with the current properties and returns when the control has
  // finished with it. `idle` is called over and over while it works, so the caller can
  // let the window process its events. Returns false (with `failure` describing it)
  // only when the control could not take the mail at all; problems with the mail
  // itself come through the error event.
  virtual bool Send(const std::function<void()>& idle, std::string& failure) = 0;

 protected:
  MailControl() = default;
  MailControl(const MailControl&) = default;
  MailControl& operator=(const MailControl&) = default;
};

}  // namespace vz
