#include "support/SshdServer.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace vz::test {

namespace {

const char* const kSshd = "/usr/sbin/sshd";

bool makeKey(const std::string& file) {
  const std::string cmd = "ssh-keygen -q -t ed25519 -N '' -C vz-test -f '" + file + "' >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

std::string config(const TempDir& dir, int port) {
  const std::string d = dir.path();
  return "Port " + std::to_string(port) + "\nListenAddress 127.0.0.1\nHostKey " + d + "/host_key\nPidFile " +
         d + "/sshd.pid\nAuthorizedKeysFile " + d +
         "/authorized_keys\nStrictModes no\nPasswordAuthentication no\nKbdInteractiveAuthentication no\n"
         "PubkeyAuthentication yes\nPermitRootLogin prohibit-password\nUsePAM no\n"
         "Subsystem sftp internal-sftp\nForceCommand internal-sftp -d " +
         d + "/root\n";
}

}  // namespace

SshdServer::SshdServer() {
  if (access(kSshd, X_OK) != 0) {
    m_error = std::string(kSshd) + " is not installed (openssh-server)";
    return;
  }
  // sshd insists on its privilege separation folder, which its service would make.
  std::error_code ec;
  std::filesystem::create_directories("/run/sshd", ec);
  std::filesystem::create_directories(root());
  if (!makeKey(m_dir.file("host_key")) || !makeKey(clientKey()) || !makeKey(strangerKey())) {
    m_error = "ssh-keygen failed";
    return;
  }
  std::filesystem::copy_file(clientKey() + ".pub", m_dir.file("authorized_keys"));
  for (int attempt = 0; attempt < 3 && !ok(); ++attempt) {
    m_port = freePort();
    m_dir.write("sshd_config", config(m_dir, m_port));
    if (!m_daemon.start({kSshd, "-D", "-e", "-f", m_dir.file("sshd_config")}, m_dir.file("sshd.log"), m_port,
                        "SSH-", m_error))
      m_error += ": " + m_dir.read("sshd.log");
  }
}

std::string SshdServer::knownHostsLine() const {
  std::string key = m_dir.read("host_key.pub");
  key = key.substr(0, key.find(" vz-test"));
  return "[127.0.0.1]:" + std::to_string(m_port) + " " + key + "\n";
}

std::string SshdServer::fingerprint() const {
  const std::string out = m_dir.file("fingerprint.txt");
  const std::string cmd = "ssh-keygen -lf '" + m_dir.file("host_key.pub") + "' > '" + out + "'";
  if (std::system(cmd.c_str()) != 0) return {};
  const std::string line = m_dir.read("fingerprint.txt");
  const size_t start = line.find("SHA256:");
  return start == std::string::npos ? std::string() : line.substr(start, line.find(' ', start) - start);
}

}  // namespace vz::test
