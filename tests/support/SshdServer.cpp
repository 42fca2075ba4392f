#include "support/SshdServer.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace vz::test {

namespace {

const char* const kSshd = "/usr/sbin/sshd";

bool makeKey(const std::string& file) {
  // The key comment "vz-test" is what knownHostsLine cuts off; the empty -N gives a key without a
  // passphrase.
  const std::string cmd = "ssh-keygen -q -t ed25519 -N '' -C vz-test -f '" + file + "' >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

// pam_wrapper (libpam-wrapper) points sshd's PAM at service files of the test's own, where
// pam_matrix checks the password against a file of the test: no account of the machine
// changes, and the password is one the test chose.
const char* const kPamWrapper = "/usr/lib/x86_64-linux-gnu/libpam_wrapper.so";
const char* const kPamMatrix = "/usr/lib/x86_64-linux-gnu/pam_wrapper/pam_matrix.so";

std::string config(const TempDir& dir, int port, bool passwords) {
  const std::string d = dir.path();
  const std::string logins = passwords
                                 ? "PasswordAuthentication yes\nKbdInteractiveAuthentication yes\n"
                                   "PubkeyAuthentication no\nPermitRootLogin yes\nUsePAM yes\n"
                                 : "PasswordAuthentication no\nKbdInteractiveAuthentication no\n"
                                   "PubkeyAuthentication yes\nPermitRootLogin prohibit-password\nUsePAM no\n";
  // ForceCommand keeps every session in internal-sftp starting in root(); StrictModes no skips
  // sshd's checks on the modes of the files it reads.
  return "Port " + std::to_string(port) + "\nListenAddress 127.0.0.1\nHostKey " + d + "/host_key\nPidFile " +
         d + "/sshd.pid\nAuthorizedKeysFile " + d + "/authorized_keys\nStrictModes no\n" + logins +
         "Subsystem sftp internal-sftp\nForceCommand internal-sftp -d " + d + "/root\n";
}

bool preparePasswords(const TempDir& dir, const std::string& password, std::string& error) {
  const passwd* me = getpwuid(getuid());
  if (access(kPamWrapper, R_OK) != 0 || access(kPamMatrix, R_OK) != 0) {
    error = "pam_wrapper is not installed (libpam-wrapper)";
    return false;
  }
  if (!me) {
    error = "the user running the test has no name";
    return false;
  }
  // The passdb line is user:password:service, with the service named sshd.
  dir.write("passdb", std::string(me->pw_name) + ":" + password + ":sshd\n");
  std::filesystem::create_directories(dir.file("pam.d"));
  std::string service;
  for (const char* type : {"auth", "account", "password", "session"})
    service += std::string(type) + " required " + kPamMatrix + " passdb=" + dir.file("passdb") + "\n";
  dir.write("pam.d/sshd", service);
  return true;
}

}  // namespace

SshdServer::SshdServer(const std::string& password) {
  if (access(kSshd, X_OK) != 0) {
    m_error = std::string(kSshd) + " is not installed (openssh-server)";
    return;
  }
  // sshd insists on its privilege separation folder, which its service would make.
  std::error_code ec;
  // Errors only go into ec and are not checked, so the start goes on either way.
  std::filesystem::create_directories("/run/sshd", ec);
  std::filesystem::create_directories(root());
  if (!makeKey(m_dir.file("host_key")) || !makeKey(clientKey()) || !makeKey(strangerKey())) {
    m_error = "ssh-keygen failed";
    return;
  }
  // Only the client key is authorized; strangerKey stays unknown to the server.
  std::filesystem::copy_file(clientKey() + ".pub", m_dir.file("authorized_keys"));
  const bool passwords = !password.empty();
  if (passwords && !preparePasswords(m_dir, password, m_error)) return;
  std::vector<std::string> argv = {kSshd, "-D", "-e", "-f", m_dir.file("sshd_config")};
  if (passwords)
    argv.insert(argv.begin(), {"/usr/bin/env", std::string("LD_PRELOAD=") + kPamWrapper, "PAM_WRAPPER=1",
                               "PAM_WRAPPER_SERVICE_DIR=" + m_dir.file("pam.d")});
  // Each attempt takes a fresh free port and rewrites the configuration, because another process
  // may take the port before sshd binds it; the loop stops once the daemon runs.
  for (int attempt = 0; attempt < 3 && !ok(); ++attempt) {
    m_port = freePort();
    m_dir.write("sshd_config", config(m_dir, m_port, passwords));
    if (!m_daemon.start(argv, m_dir.file("sshd.log"), m_port, "SSH-", m_error))
      m_error += ": " + m_dir.read("sshd.log");
  }
}

std::string SshdServer::knownHostsLine() const {
  std::string key = m_dir.read("host_key.pub");
  // Cutting at " vz-test" drops the key comment and the trailing newline, leaving the key type and
  // key.
  key = key.substr(0, key.find(" vz-test"));
  return "[127.0.0.1]:" + std::to_string(m_port) + " " + key + "\n";
}

std::string SshdServer::fingerprint() const {
  const std::string out = m_dir.file("fingerprint.txt");
  const std::string cmd = "ssh-keygen -lf '" + m_dir.file("host_key.pub") + "' > '" + out + "'";
  if (std::system(cmd.c_str()) != 0) return {};
  const std::string line = m_dir.read("fingerprint.txt");
  const size_t start = line.find("SHA256:");
  // From "256 SHA256:<hash> vz-test (ED25519)" this keeps "SHA256:<hash>"; the result is empty
  // when ssh-keygen fails or prints no such field.
  return start == std::string::npos ? std::string() : line.substr(start, line.find(' ', start) - start);
}

}  // namespace vz::test
