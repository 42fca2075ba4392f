#pragma once

#include <string>
#include <vector>

#include "support/PythonServer.h"
#include "support/TempDir.h"

namespace vz::test {

// One mail as the test SMTP server accepted it; subject and body decoded.
struct ReceivedMail {
  std::string from;
  std::vector<std::string> rcpt;
  bool authenticated = false;
  std::string login;  // the user name that logged in
  bool tls = false;   // the mail came over STARTTLS
  std::string subject;
  std::string to;
  std::vector<std::string> headers;
  std::string body;
  std::string raw;
};

// An SMTP server (aiosmtpd) on 127.0.0.1 (or another address of this machine) for one
// test, started by the constructor.
class MailServer {
 public:
  struct Options {
    std::string user;  // accepted login; AUTH is offered on plain connections too
    std::string password;
    bool tls = false;  // offer STARTTLS with a fresh self-signed certificate
    bool requireStartTls = false;
    std::string rejectRecipient;     // RCPT TO this address gets 550
    std::string host = "127.0.0.1";  // the address it listens on (and its certificate names)
  };

  explicit MailServer(const Options& options);
  MailServer() : MailServer(Options{}) {}

  bool ok() const { return m_server.running(); }
  const std::string& error() const { return m_server.error(); }
  int port() const { return m_server.port(); }
  std::string address() const { return m_host + ":" + std::to_string(port()); }
  std::string caFile() const { return m_dir.file("cert.pem"); }
  void stop() { m_server.stop(); }

  // The mails accepted so far, in order of arrival.
  std::vector<ReceivedMail> mails() const;
  // The user name of every login attempt so far, accepted or not.
  std::vector<std::string> logins() const { return readLines(m_dir.file("mail/logins.txt")); }

 private:
  std::string m_host;
  TempDir m_dir;
  PythonServer m_server;
};

}  // namespace vz::test
