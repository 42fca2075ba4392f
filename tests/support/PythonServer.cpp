/*
 * Runs a Python test server as a child, learns its port from the first line the child prints, and
 * stops it with SIGTERM, then SIGKILL if needed. start() first stops any earlier child, so an
 * object holds at most one child; the destructor calls stop(). Helpers for a test certificate, a
 * non-loopback address and reading a file's lines sit alongside.
 */
#include "support/PythonServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

extern char** environ;

namespace vz::test {

namespace {

// True once the child has been reaped or waitpid fails, for instance because it was already
// reaped; false when it is still running after `limit`, checked every 10 ms.
bool waitForExit(int pid, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    const int r = waitpid(pid, &status, WNOHANG);
    if (r == pid || r < 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

}  // namespace

PythonServer::~PythonServer() {
  stop();
}

bool PythonServer::start(const std::string& script, const std::vector<std::string>& args,
                         const std::string& logFile) {
  stop();
  int fds[2];
  if (pipe(fds) != 0) {
    m_error = "pipe failed";
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // In the child, standard output becomes the pipe's write end, the read end is closed, and
  // standard error goes to the log file.
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, 2, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

  std::vector<std::string> argv{"/usr/bin/python3", std::string(VZ_SOURCE_DIR) + "/tests/support/" + script};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv;
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);

  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, cargv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's write end closed, read() returns 0 once the child closes its output or
  // exits, which ends the wait early.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    m_error = "cannot start /usr/bin/python3";
    return false;
  }
  m_pid = pid;

  // Read "PORT <n>\n" from the child's output.
  std::string line;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Reads until a newline arrives, until end of file or a read error, or for at most 30 seconds;
  // poll's 100 ms timeout lets the deadline be rechecked.
  while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buf[128];
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    line.append(buf, static_cast<size_t>(n));
  }
  close(fds[0]);
  // A child that printed anything else, or nothing, is stopped, and m_error points to its log.
  if (line.rfind("PORT ", 0) != 0) {
    m_error = "server did not start (see " + logFile + ")";
    stop();
    return false;
  }
  // atoi reads the digits after "PORT ": "PORT 40123\n" gives 40123; a zero or unparsable number
  // makes start() return false.
  m_port = std::atoi(line.c_str() + 5);
  return m_port > 0;
}

void PythonServer::stop() {
  if (m_pid <= 0) return;
  kill(m_pid, SIGTERM);
  if (!waitForExit(m_pid, std::chrono::seconds(5))) {
    kill(m_pid, SIGKILL);
    waitForExit(m_pid, std::chrono::seconds(5));
  }
  m_pid = -1;
  m_port = 0;
}

bool makeTestCertificate(const std::string& folder, const std::string& extraAddress) {
  std::string names = "IP:127.0.0.1,DNS:localhost";
  if (!extraAddress.empty() && extraAddress != "127.0.0.1") names += ",IP:" + extraAddress;
  const std::string cmd =
      "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost"
      " -addext subjectAltName=" +
      names + " -keyout '" + folder + "/key.pem' -out '" + folder + "/cert.pem' >/dev/null 2>&1";
  // A two-day RSA 2048 certificate with an unencrypted key; the tool's output is discarded and
  // only its exit status counts.
  return std::system(cmd.c_str()) == 0;
}

std::string nonLoopbackAddress() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return {};
  std::string found;
  // The loop stops at the first IPv4 address found.
  for (ifaddrs* a = list; a && found.empty(); a = a->ifa_next) {
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
    const in_addr ip = reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr;
    // Any address whose first octet is 127 is skipped.
    if ((ntohl(ip.s_addr) >> 24) == 127) continue;
    char text[INET_ADDRSTRLEN] = {0};
    if (inet_ntop(AF_INET, &ip, text, sizeof text)) found = text;
  }
  freeifaddrs(list);
  return found;
}

std::vector<std::string> readLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace vz::test
