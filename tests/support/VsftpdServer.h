#pragma once

#include <string>

#include "support/Daemon.h"
#include "support/TempDir.h"

namespace vz::test {

// Debian's vsftpd on 127.0.0.1 for one test, started by the constructor as the user
// running the test. It keeps its defaults for TLS (the data connection must reuse the
// control connection's session) and insists on TLS for login and data. The one account
// is anonymous with uploads into the folder "in", where it may also rename and delete.
class VsftpdServer {
 public:
  VsftpdServer();
  ~VsftpdServer();
  VsftpdServer(const VsftpdServer&) = delete;
  VsftpdServer& operator=(const VsftpdServer&) = delete;

  bool ok() const { return m_daemon.running(); }
  const std::string& error() const { return m_error; }
  int port() const { return m_port; }
  std::string address() const { return "127.0.0.1:" + std::to_string(m_port); }
  std::string caFile() const { return m_dir.file("cert.pem"); }
  std::string root() const { return m_dir.file("root"); }
  // The server's own log of commands and replies.
  std::string log() const { return m_dir.read("vsftpd.log"); }
  void stop();

 private:
  bool start(int port);

  TempDir m_dir;
  Daemon m_daemon;
  int m_port = 0;
  std::string m_error;
};

}  // namespace vz::test
