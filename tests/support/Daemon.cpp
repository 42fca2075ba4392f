/*
 * Starts a server program as a child in its own process group, with its output in a log file. It
 * waits until the child greets a client on a loopback port, and stop ends the whole group. start
 * first stops any earlier child, then spawns, then polls through greets. m_pid is the state they
 * share, and -1 means no child. freePort finds a port to hand to servers that cannot report their
 * own.
 */
#include "support/Daemon.h"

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
#include <thread>

extern char** environ;

namespace vz::test {

namespace {

sockaddr_in loopback(int port) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  return addr;
}

}  // namespace

// Binding to port 0 lets the system choose. The socket is closed before returning, so the port is
// only free at that moment, not held for the server.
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

bool Daemon::start(const std::vector<std::string>& argv, const std::string& logFile, int port,
                   const std::string& greeting, std::string& error) {
  stop();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard input comes from /dev/null, standard output goes to the truncated log file, and
  // standard error is duplicated onto it, so both streams land in the log.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  // Its own process group, so the session processes it forks end with it.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  // Process group 0 makes the child's pid its group id, which is what lets stop signal -m_pid.
  posix_spawnattr_setpgroup(&attr, 0);
  // A copy is made because posix_spawn takes non-const char pointers. args[0] is used as a path,
  // since posix_spawn does not search PATH.
  std::vector<std::string> args = argv;
  std::vector<char*> raw;
  for (std::string& a : args) raw.push_back(a.data());
  raw.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, args[0].c_str(), &actions, &attr, raw.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    error = "cannot start " + args[0];
    return false;
  }
  m_pid = pid;
  // When there is no greeting the child is stopped, so a failed start leaves no process running.
  if (greets(port, greeting)) return true;
  error = args[0] + " did not answer on port " + std::to_string(port);
  stop();
  return false;
}

// True once the server greets a client; false when it ended or stays silent.
bool Daemon::greets(int port, const std::string& greeting) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    // A child that has already exited is reaped here and cannot greet, so the wait ends early
    // instead of running the full 10 s.
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
      m_pid = -1;
      return false;
    }
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr = loopback(port);
    std::string said;
    if (connect(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
      pollfd p{sock, POLLIN, 0};
      char buf[64];
      ssize_t n = 0;
      // Waits up to 2 s for at most 64 bytes, and the greeting must be a prefix of that first
      // read.
      if (poll(&p, 1, 2000) > 0 && (n = read(sock, buf, sizeof buf)) > 0)
        said.assign(buf, static_cast<size_t>(n));
    }
    close(sock);
    if (said.rfind(greeting, 0) == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

void Daemon::stop() {
  if (m_pid <= 0) return;
  // The negative pid sends SIGTERM to every process in the group, not only the child.
  kill(-m_pid, SIGTERM);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  int status = 0;
  while (waitpid(m_pid, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // If the child is still alive after 5 s, the group gets SIGKILL, followed by a blocking wait.
  if (waitpid(m_pid, &status, WNOHANG) == 0) {
    kill(-m_pid, SIGKILL);
    waitpid(m_pid, &status, 0);
  }
  // Session processes left behind by a client that did not say goodbye.
  kill(-m_pid, SIGKILL);
  m_pid = -1;
}

}  // namespace vz::test
