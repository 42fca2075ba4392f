/*
 * Runs a proftpd for one test from a configuration written into the test's folder. The constructor
 * finds the binary. prepare() then sets up the password hash, the optional certificate, the
 * serving account, the folders and the user files, once. start() writes the configuration for one
 * port and launches the daemon. start() can be repeated with new ports because none of prepare()'s
 * files depend on the port. The constructor stops at the first failure, leaving its reason in
 * m_error.
 */
#include "support/ProftpdServer.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "support/PythonServer.h"

namespace vz::test {

namespace {

// Debian allows one installed FTP server, and vsftpd is that one: scripts/install-deps.sh
// unpacks proftpd's packages into a folder of their own. An installed proftpd also does.
const char* const kUnpacked = "/usr/local/lib/veruzudive-test/proftpd";

// Returns the prefix in front of /usr/sbin/proftpd: the unpacked folder first, then "" for a
// system-wide install; "-" means neither is executable, the same marker config() takes for no TLS.
std::string installedIn() {
  for (const char* top : {kUnpacked, ""})
    if (access((std::string(top) + "/usr/sbin/proftpd").c_str(), X_OK) == 0) return top;
  return "-";
}

// A password as a SHA-512 crypt() hash, the form proftpd's user files take.
std::string passwordHash(const std::string& password) {
  // The password reaches openssl on standard input through a quoted here-document, so the shell
  // does not expand it; "-6" selects SHA-512 crypt.
  const std::string cmd = "openssl passwd -6 -stdin 2>/dev/null <<'EOF'\n" + password + "\nEOF\n";
  std::FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return {};
  char line[256] = {0};
  // Only the first line of output, up to 255 characters, is kept; an empty result then fails
  // prepare()'s "$6$" check.
  std::string hash = std::fgets(line, sizeof line, pipe) ? line : "";
  pclose(pipe);
  while (!hash.empty() && (hash.back() == '\n' || hash.back() == '\r')) hash.pop_back();
  return hash;
}

std::string tlsConfig(const std::string& d, const std::string& top) {
  // With `top` empty, for an installed proftpd, the module path becomes plain /usr/lib/proftpd.
  return "ModulePath " + top + "/usr/lib/proftpd" +
         "\nLoadModule mod_tls.c\n"
         "TLSEngine on\nTLSRequired on\nTLSProtocol TLSv1.3\nTLSLog " +
         d + "/tls.log\nTLSRSACertificateFile " + d + "/cert.pem\nTLSRSACertificateKeyFile " + d +
         "/key.pem\nTLSVerifyClient off\n";
}

// `serveAs` must end in a newline because it is joined straight before PidFile; a `tlsTop` of "-"
// leaves the TLS block out, while any other value, even empty, adds it.
std::string config(const std::string& d, int port, const std::string& serveAs, const std::string& tlsTop) {
  return "ServerType standalone\nDefaultServer on\nDefaultAddress 127.0.0.1\nUseIPv6 off\nPort " +
         std::to_string(port) + "\n" + serveAs + "PidFile " + d + "/proftpd.pid\nScoreboardFile " + d +
         "/proftpd.scoreboard\nControlsEngine off\nDelayTable none\nWtmpLog off\nUseReverseDNS off\n"
         "AuthOrder mod_auth_file.c\nAuthUserFile " +
         d + "/passwd\nAuthGroupFile " + d +
         "/group\nRequireValidShell off\nDefaultRoot ~\nUmask 022\nAllowOverwrite on\n"
         "TransferLog " +
         d + "/xfer.log\nLogFormat commands \"%r %s %S\"\nExtendedLog " + d + "/commands.log ALL commands\n" +
         (tlsTop == "-" ? "" : tlsConfig(d, tlsTop));
}

}  // namespace

ProftpdServer::ProftpdServer(const std::string& password, bool tls13Only) : m_tls(tls13Only) {
  m_top = installedIn();
  if (m_top == "-") {
    m_error = "proftpd is neither in " + std::string(kUnpacked) + " (scripts/install-deps.sh) nor installed";
    return;
  }
  // The TLS module is checked only when TLS was asked for, so a plain server still starts without
  // proftpd-mod-crypto.
  if (m_tls && access((m_top + "/usr/lib/proftpd/mod_tls.so").c_str(), R_OK) != 0) {
    m_error = "proftpd's TLS module is not installed (proftpd-mod-crypto)";
    return;
  }
  // Once prepare() succeeds, up to three fresh ports are tried; ok() ends the loop as soon as the
  // daemon runs, and after three failures m_error holds the last start()'s reason.
  if (!prepare(password)) return;
  // Another process may take the port between the look-up and proftpd's bind.
  for (int attempt = 0; attempt < 3 && !ok(); ++attempt) start(freePort());
}

bool ProftpdServer::prepare(const std::string& password) {
  const std::string hash = passwordHash(password);
  // rfind at position 0 is a prefix test: anything not starting with "$6$", including an empty
  // hash, is refused.
  if (hash.rfind("$6$", 0) != 0) {
    m_error = "no password hash (openssl passwd failed)";
    return false;
  }
  if (m_tls && !makeTestCertificate(m_dir.path())) {
    m_error = "no test certificate (openssl failed)";
    return false;
  }
  // proftpd starts as root and serves as another account: "nobody", whose rights on the
  // folders are those of any account, so a folder it may not write to is one.
  const passwd* nobody = getpwnam("nobody");
  // The root check comes first, so a non-root run reports that reason even when "nobody" is also
  // missing.
  if (geteuid() != 0 || !nobody) {
    m_error = geteuid() != 0 ? "proftpd starts only as root (it changes to the account it serves as)"
                             : "there is no account \"nobody\" to serve as";
    return false;
  }
  const uid_t uid = nobody->pw_uid;
  const gid_t gid = nobody->pw_gid;
  const group* g = getgrgid(gid);
  // When the group id has no name, "nogroup" is written as the Group line.
  m_serveAs = "User nobody\nGroup " + std::string(g ? g->gr_name : "nogroup") + "\n";
  namespace fs = std::filesystem;
  fs::create_directories(root() + "/ro");
  for (const std::string& folder : {root(), root() + "/ro"})
    if (chown(folder.c_str(), uid, gid) != 0) {
      m_error = "cannot give " + folder + " to the account the server uses";
      return false;
    }
  // With no write bit for anyone, including its owner "nobody", the server may list and read "ro"
  // but not write into it, while root() keeps the mode it was created with.
  fs::permissions(root() + "/ro", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read |
                                      fs::perms::others_exec);
  // Fields: user "up", the hash, uid, gid, empty comment, home root(), shell /bin/false, which
  // RequireValidShell off lets through.
  m_dir.write("passwd", "up:" + hash + ":" + std::to_string(uid) + ":" + std::to_string(gid) + "::" + root() +
                            ":/bin/false\n");
  m_dir.write("group", "up:x:" + std::to_string(gid) + ":\n");
  // proftpd refuses user files others may read.
  fs::permissions(m_dir.file("passwd"), fs::perms::owner_read | fs::perms::owner_write);
  fs::permissions(m_dir.file("group"), fs::perms::owner_read | fs::perms::owner_write);
  return true;
}

bool ProftpdServer::start(int port) {
  if (port <= 0) {
    m_error = "no free port";
    return false;
  }
  m_dir.write("proftpd.conf", config(m_dir.path(), port, m_serveAs, m_tls ? m_top : "-"));
  if (!m_daemon.start({m_top + "/usr/sbin/proftpd", "--nodaemon", "--config", m_dir.file("proftpd.conf")},
                      m_dir.file("stderr.txt"), port, "220", m_error)) {
    // The daemon's standard error goes to stderr.txt, and its text is appended to the reason;
    // m_port is only set on success, so address() keeps its earlier port.
    m_error += ": " + m_dir.read("stderr.txt");
    return false;
  }
  m_port = port;
  return true;
}

}  // namespace vz::test
