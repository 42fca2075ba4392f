#include "support/VsftpdServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "support/PythonServer.h"

extern char** environ;

namespace vz::test {

namespace {

const char* const kVsftpd = "/usr/sbin/vsftpd";

sockaddr_in loopback(int port) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  return addr;
}

// vsftpd cannot report a port it picked itself: take one the system hands out.
int freePort() {
  const int sock = socket(AF_INET, SOCK_STREAM, 0);
  if (sock < 0) return 0;
  sockaddr_in addr = loopback(0);
  socklen_t len = sizeof addr;
  int port = 0;
  if (bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
    port = ntohs(addr.sin_port);
  close(sock);
  return port;
}

std::string config(const TempDir& dir, int port) {
  const std::string d = dir.path();
  return "listen=YES\nlisten_ipv6=NO\nlisten_address=127.0.0.1\nlisten_port=" + std::to_string(port) +
         "\nbackground=NO\n"
         // Without root the only logins vsftpd allows are anonymous ones.
         "run_as_launching_user=YES\nseccomp_sandbox=NO\n"
         "local_enable=NO\nanonymous_enable=YES\nno_anon_password=NO\nwrite_enable=YES\n"
         "anon_upload_enable=YES\nanon_mkdir_write_enable=YES\nanon_umask=022\nanon_root=" +
         d + "/root\nsecure_chroot_dir=" + d +
         "/empty\n"
         "ssl_enable=YES\nallow_anon_ssl=YES\nforce_anon_logins_ssl=YES\nforce_anon_data_ssl=YES\n"
         "rsa_cert_file=" +
         d + "/cert.pem\nrsa_private_key_file=" + d +
         "/key.pem\n"
         "pasv_enable=YES\npasv_address=127.0.0.1\n"
         "xferlog_enable=YES\ndual_log_enable=YES\nlog_ftp_protocol=YES\nvsftpd_log_file=" +
         d + "/vsftpd.log\nxferlog_file=" + d + "/xfer.log\n";
}

}  // namespace

VsftpdServer::VsftpdServer() {
  if (access(kVsftpd, X_OK) != 0) {
    m_error = std::string(kVsftpd) + " is not installed";
    return;
  }
  std::filesystem::create_directories(m_dir.file("root/in"));
  std::filesystem::create_directories(m_dir.file("empty"));
  if (!makeTestCertificate(m_dir.path())) {
    m_error = "no test certificate (openssl failed)";
    return;
  }
  // Another process may take the port between the look-up and vsftpd's bind.
  for (int attempt = 0; attempt < 3 && !ok(); ++attempt) start(freePort());
}

VsftpdServer::~VsftpdServer() {
  stop();
}

bool VsftpdServer::start(int port) {
  if (port <= 0) {
    m_error = "no free port";
    return false;
  }
  m_dir.write("vsftpd.conf", config(m_dir, port));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  const std::string out = m_dir.file("stderr.txt");
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  // Its own process group, so the session processes it forks end with it.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attr, 0);
  std::string conf = m_dir.file("vsftpd.conf");
  std::string prog = kVsftpd;
  char* argv[] = {prog.data(), conf.data(), nullptr};
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, kVsftpd, &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    m_error = "cannot start " + std::string(kVsftpd);
    return false;
  }
  m_pid = pid;
  m_port = port;
  if (answers()) return true;
  m_error = "vsftpd did not answer on port " + std::to_string(port) + ": " + m_dir.read("stderr.txt");
  stop();
  return false;
}

// True once the server greets a client with 220; false when it ended or stays silent.
bool VsftpdServer::answers() {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
      m_pid = -1;
      return false;
    }
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr = loopback(m_port);
    std::string greeting;
    if (connect(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
      pollfd p{sock, POLLIN, 0};
      char buf[64];
      ssize_t n = 0;
      if (poll(&p, 1, 2000) > 0 && (n = read(sock, buf, sizeof buf)) > 0)
        greeting.assign(buf, static_cast<size_t>(n));
    }
    close(sock);
    if (greeting.rfind("220", 0) == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

void VsftpdServer::stop() {
  if (m_pid <= 0) return;
  kill(-m_pid, SIGTERM);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  int status = 0;
  while (waitpid(m_pid, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (waitpid(m_pid, &status, WNOHANG) == 0) {
    kill(-m_pid, SIGKILL);
    waitpid(m_pid, &status, 0);
  }
  // Session processes left behind by a client that did not say goodbye.
  kill(-m_pid, SIGKILL);
  m_pid = -1;
}

}  // namespace vz::test
