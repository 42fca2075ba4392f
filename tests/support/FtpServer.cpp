/*
 * Turns the user list and options into command-line arguments for the Python FTP server and starts
 * it, after creating each user's home folder.
 */
#include "support/FtpServer.h"

#include <filesystem>

namespace vz::test {

FtpServer::FtpServer(const std::vector<User>& users, bool tls, const std::string& host, long diskLimit,
                     bool tls13Only)
    : m_host(host) {
  std::vector<std::string> args;
  for (const auto& u : users) {
    std::filesystem::create_directories(home(u.name));
    args.insert(args.end(), {"--user", u.name, u.password, home(u.name), u.perm});
  }
  if (tls) {
    // Without a certificate the server is never started, so ok() reports false.
    if (!makeTestCertificate(m_dir.path(), host)) return;
    args.insert(args.end(), {"--tls", m_dir.file("cert.pem"), m_dir.file("key.pem")});
  }
  if (tls13Only) args.push_back("--tls13-only");
  if (diskLimit >= 0) args.insert(args.end(), {"--disk-limit", std::to_string(diskLimit)});
  args.insert(args.end(), {"--host", host, "--logins", m_dir.file("logins.txt")});
  m_server.start("ftp_server.py", args, m_dir.file("server.log"));
}

}  // namespace vz::test
