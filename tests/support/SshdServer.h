#pragma once

#include <string>

#include "support/Daemon.h"
#include "support/TempDir.h"

namespace vz::test {

// Debian's OpenSSH sshd on 127.0.0.1 for one test, with its own configuration and host key.
// Only SFTP, only the client key it made (clientKey()); the login folder is root().
// Given a password, it takes that password for the user running the test instead of keys.
class SshdServer {
 public:
  explicit SshdServer(const std::string& password = "");
  SshdServer(const SshdServer&) = delete;
  SshdServer& operator=(const SshdServer&) = delete;

  bool ok() const { return m_daemon.running(); }
  const std::string& error() const { return m_error; }
  std::string address() const { return "127.0.0.1:" + std::to_string(m_port); }
  std::string root() const { return m_dir.file("root"); }
  std::string clientKey() const { return m_dir.file("client_key"); }
  // A key the server does not know.
  std::string strangerKey() const { return m_dir.file("stranger_key"); }
  // The server's host key as a known-hosts line, and its fingerprint.
  std::string knownHostsLine() const;
  std::string fingerprint() const;
  void stop() { m_daemon.stop(); }
  // sshd's account of its sessions and logins.
  std::string log() const { return m_dir.read("sshd.log"); }

 private:
  TempDir m_dir;
  Daemon m_daemon;
  int m_port = 0;
  std::string m_error;
};

}  // namespace vz::test
