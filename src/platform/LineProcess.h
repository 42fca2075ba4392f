#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace vz {

// A copy of this program serving one line, started with pipes on its standard input
// (what the run tells it) and standard output (what it reports). It dies with its parent.
class LineProcess {
 public:
  LineProcess() = default;
  ~LineProcess();
  LineProcess(const LineProcess&) = delete;
  LineProcess& operator=(const LineProcess&) = delete;

  // False with `error` set when the process cannot be started.
  bool start(const std::vector<std::string>& args, std::string& error);
  // The descriptor to wait on for reports.
  int reportFd() const { return m_fromChild; }
  // Appends what has arrived without blocking; false once the process closed its side.
  bool readAvailable(std::string& into);
  // One line to the process; a process that went away is not an error here.
  void send(const std::string& line);
  // Closes the process's input: it stops as it does when its parent disappears.
  void closeInput();
  // Ends a process that no longer listens (the program is closing).
  void kill();
  // Waits for the end; the exit status, 128 + n when a signal n ended it.
  int finish();
  bool running() const { return m_pid > 0; }

 private:
  pid_t m_pid = -1;
  int m_toChild = -1;
  int m_fromChild = -1;
};

// In a line process: the lock on the program folder is held by its parent process.
bool runLockHeldByParent(const std::string& folder);

// In a line process: takes standard output for the reports (the descriptor returned) and
// points standard output at standard error, so nothing else can reach the pipe.
int takeReportOutput();

// In a line process: ask the system to stop this process when its parent ends.
void stopWithParent();

}  // namespace vz
