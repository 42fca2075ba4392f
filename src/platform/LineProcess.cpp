/*
 * Runs a child program joined to this process by two pipes. Lines are written to the child's
 * standard input, and its standard output is read without blocking. The order of calls is start,
 * then send and readAvailable, then closeInput and finish to reap the child; the destructor kills
 * and reaps a child still running. Three free functions act on the calling process itself: they
 * check the run lock against the parent, move standard output aside, and ask for SIGTERM when the
 * parent dies.
 */
#include "platform/LineProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace vz {

namespace {

std::string errnoText() {
  return std::generic_category().message(errno);
}

void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  // Setting -1 makes a second close a no-op.
  fd = -1;
}

}  // namespace

LineProcess::~LineProcess() {
  // m_pid stays positive only until finish reaps the child.
  if (m_pid > 0) {
    kill();
    finish();
  }
  closeFd(m_toChild);
  closeFd(m_fromChild);
}

bool LineProcess::start(const std::vector<std::string>& args, std::string& error) {
  int in[2] = {-1, -1};
  int out[2] = {-1, -1};
  // Both pipes are close-on-exec, so the child gets only the two ends that dup2 places on its
  // standard input and output.
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
    error = "pipe: " + errnoText();
    for (int fd : {in[0], in[1], out[0], out[1]})
      if (fd >= 0) ::close(fd);
    return false;
  }
  std::vector<char*> argv;
  // argv[0] is passed as the path to run; posix_spawn does not search PATH.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // Spawned, not forked: the system copies nothing of a large program (the window's) and
  // the caller's thread is held for the exec only. The line sets its own death signal.
  pid_t pid = -1;
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  ::posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  const int failed = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    // posix_spawn returns its error number rather than setting errno.
    error = argv[0] + std::string(": ") + std::generic_category().message(failed);
    for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
    return false;
  }
  ::close(in[0]);
  ::close(out[1]);
  // The parent keeps the write end of the input pipe and the read end of the output pipe.
  m_pid = pid;
  m_toChild = in[1];
  m_fromChild = out[0];
  ::fcntl(m_fromChild, F_SETFL, ::fcntl(m_fromChild, F_GETFL) | O_NONBLOCK);
  // A line that stopped reading must not end the run by SIGPIPE.
  ::signal(SIGPIPE, SIG_IGN);
  return true;
}

bool LineProcess::readAvailable(std::string& into) {
  if (m_fromChild < 0) return false;
  char buf[65536];
  for (;;) {
    // Reads until the pipe is empty, appending everything.
    const ssize_t n = ::read(m_fromChild, buf, sizeof buf);
    if (n > 0) {
      into.append(buf, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // True means the pipe is still open with nothing more for now; end of file or an error closes
    // it, and every later call returns false.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    closeFd(m_fromChild);
    return false;
  }
}

void LineProcess::send(const std::string& line) {
  if (m_toChild < 0) return;
  const std::string text = line + "\n";
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(m_toChild, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // The write end blocks, so a full pipe holds the caller; a write error such as EPIPE from a
    // child that stopped reading drops the rest of the line silently.
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

void LineProcess::closeInput() {
  closeFd(m_toChild);
}

void LineProcess::kill() {
  // Only sends SIGTERM; finish does the waiting.
  if (m_pid > 0) ::kill(m_pid, SIGTERM);
}

int LineProcess::finish() {
  if (m_pid <= 0) return -1;
  int status = 0;
  pid_t r;
  do {
    r = ::waitpid(m_pid, &status, 0);
  } while (r < 0 && errno == EINTR);
  m_pid = -1;
  closeFd(m_toChild);
  if (r < 0) return -1;
  // Example: a child ended by SIGTERM (15) gives 143.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool runLockHeldByParent(const std::string& folder) {
  // A slash is added only when the folder lacks one.
  const std::string path =
      folder.empty() || folder.back() == '/' ? folder + "veruzudive.lock" : folder + "/veruzudive.lock";
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // Without a lock file the parent's run goes on unguarded, and so do its lines.
  if (fd < 0) return true;
  // Free means nobody holds it: a line never runs on its own.
  if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
    ::close(fd);
    return false;
  }
  char buf[32] = {};
  const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
  ::close(fd);
  // The file's first 31 bytes are read as a decimal pid: "4242\n" with parent pid 4242 gives true.
  return n > 0 && std::strtol(buf, nullptr, 10) == static_cast<long>(::getppid());
}

int takeReportOutput() {
  // The original standard output is duplicated to a descriptor of 3 or more that is closed on
  // exec, then standard output is pointed at standard error. On failure -1 is returned and
  // standard output is left unchanged.
  const int fd = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  if (fd >= 0) ::dup2(STDERR_FILENO, STDOUT_FILENO);
  return fd;
}

// The kernel sends this process SIGTERM when the thread that created it ends.
void stopWithParent() {
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
}

}  // namespace vz
