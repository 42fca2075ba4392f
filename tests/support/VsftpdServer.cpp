/*
 * Runs vsftpd in the foreground for one test as the launching user, with an anonymous, TLS-only
 * account rooted in a temporary folder. The constructor makes the upload folder, vsftpd's empty
 * chroot folder and a test certificate, then tries up to three free ports. For each port, start
 * writes the configuration and waits for the "220" greeting.
 */
#include "support/VsftpdServer.h"

#include <unistd.h>

#include <filesystem>

#include "support/PythonServer.h"

namespace vz::test {

namespace {

const char* const kVsftpd = "/usr/sbin/vsftpd";

std::string config(const TempDir& dir, int port) {
  const std::string d = dir.path();
  return "listen=YES\nlisten_ipv6=NO\nlisten_address=127.0.0.1\nlisten_port=" + std::to_string(port) +
         "\nbackground=NO\n"
         // Without root the only logins vsftpd allows are anonymous ones.
         "run_as_launching_user=YES\nseccomp_sandbox=NO\n"
         "local_enable=NO\nanonymous_enable=YES\nno_anon_password=NO\nwrite_enable=YES\n"
         "anon_upload_enable=YES\nanon_mkdir_write_enable=YES\nanon_other_write_enable=YES\nanon_umask=022\n"
         "anon_root=" +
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
  // root/in is where uploads land; "empty" is the secure_chroot_dir named in the configuration.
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
  // A port of 0 or less means no free port was found.
  if (port <= 0) {
    m_error = "no free port";
    return false;
  }
  m_dir.write("vsftpd.conf", config(m_dir, port));
  if (!m_daemon.start({kVsftpd, m_dir.file("vsftpd.conf")}, m_dir.file("stderr.txt"), port, "220", m_error)) {
    m_error += ": " + m_dir.read("stderr.txt");
    return false;
  }
  // The port is kept only after the daemon answered, so port() stays 0 when every attempt fails.
  m_port = port;
  return true;
}

void VsftpdServer::stop() {
  m_daemon.stop();
}

}  // namespace vz::test
