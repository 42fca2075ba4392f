#include "support/FtpServer.h"

#include <filesystem>

namespace vz::test {

FtpServer::FtpServer(const std::vector<User>& users, bool tls) {
  std::vector<std::string> args;
  for (const auto& u : users) {
    std::filesystem::create_directories(home(u.name));
    args.insert(args.end(), {"--user", u.name, u.password, home(u.name), u.perm});
  }
  if (tls) {
    if (!makeTestCertificate(m_dir.path())) return;
    args.insert(args.end(), {"--tls", m_dir.file("cert.pem"), m_dir.file("key.pem")});
  }
  m_server.start("ftp_server.py", args, m_dir.file("server.log"));
}

}  // namespace vz::test
