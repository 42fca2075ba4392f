#pragma once

#include <string>
#include <vector>

#include "support/PythonServer.h"
#include "support/TempDir.h"

namespace vz::test {

// An FTP server (pyftpdlib) on 127.0.0.1 (or another address of this machine) for one
// test, started by the constructor.
// Each user's home folder is home(user) under a fresh temporary folder.
class FtpServer {
 public:
  struct User {
    std::string name;
    std::string password;
    std::string perm = "elradfmwMT";  // pyftpdlib permissions; "elr" cannot upload
  };
  // With `tls` the server requires explicit FTPS, with a fresh self-signed certificate.
  // With a `diskLimit` every file it writes fails as on a full disk once it holds that many bytes.
  // With `tls13Only` its TLS is 1.3 or nothing.
  explicit FtpServer(const std::vector<User>& users, bool tls = false, const std::string& host = "127.0.0.1",
                     long diskLimit = -1, bool tls13Only = false);

  bool ok() const { return m_server.running(); }
  const std::string& error() const { return m_server.error(); }
  int port() const { return m_server.port(); }
  std::string address() const { return m_host + ":" + std::to_string(port()); }
  std::string caFile() const { return m_dir.file("cert.pem"); }
  std::string home(const std::string& user) const { return m_dir.file("home-" + user); }
  void stop() { m_server.stop(); }
  // "USER name" and "PASS" for every such command the server took in so far.
  std::vector<std::string> logins() const { return readLines(m_dir.file("logins.txt")); }

 private:
  std::string m_host;
  TempDir m_dir;
  PythonServer m_server;
};

}  // namespace vz::test
