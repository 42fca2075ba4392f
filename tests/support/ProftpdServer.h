#pragma once

#include <string>

#include "support/Daemon.h"
#include "support/TempDir.h"

namespace vz::test {

// Debian's proftpd on 127.0.0.1 for one test, in the foreground with its own configuration,
// pid and scoreboard files in the test's folder. Its one account, "up", comes from a user
// file of its own; the login folder is root(), where the server may not write into "ro".
// It starts only when the test runs as root.
// With `tls13Only` (mod_tls, from proftpd-mod-crypto) login and data need TLS 1.3, and the
// data connection must resume the control connection's TLS session (the module's default).
class ProftpdServer {
 public:
  explicit ProftpdServer(const std::string& password, bool tls13Only = false);
  ProftpdServer(const ProftpdServer&) = delete;
  ProftpdServer& operator=(const ProftpdServer&) = delete;

  bool ok() const { return m_daemon.running(); }
  const std::string& error() const { return m_error; }
  std::string address() const { return "127.0.0.1:" + std::to_string(m_port); }
  std::string caFile() const { return m_dir.file("cert.pem"); }
  std::string root() const { return m_dir.file("root"); }
  // Every command the server took, one a line: "<command> <reply code> <reply text>".
  std::string commands() const { return m_dir.read("commands.log"); }
  // The server's own account of sessions and logins (in the foreground it goes to standard
  // error), and of its TLS handshakes.
  std::string log() const { return m_dir.read("stderr.txt"); }
  std::string tlsLog() const { return m_dir.read("tls.log"); }
  void stop() { m_daemon.stop(); }

 private:
  bool prepare(const std::string& password);
  bool start(int port);

  TempDir m_dir;
  Daemon m_daemon;
  bool m_tls = false;
  std::string m_top;      // the folder its packages are unpacked in; empty when installed
  std::string m_serveAs;  // the User and Group lines of its configuration
  int m_port = 0;
  std::string m_error;
};

}  // namespace vz::test
