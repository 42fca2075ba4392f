#pragma once

#include <string>

namespace vz {

// A line process's reports to its run. What the pipe does not take at once waits here, so a
// run that is not reading for a while (a dialog open in the window) never holds the line's
// session up; the reports reach the run in order once it reads again.
class ReportQueue {
 public:
  // Makes `fd` non-blocking; the queue does not own it.
  explicit ReportQueue(int fd);

  // Queues one whole line and writes what the pipe takes now.
  void send(const std::string& line);
  // Writes what the pipe takes now; false once the reader has gone.
  bool flush();
  // Writes the rest, waiting for the reader as long as it takes (the line's end).
  void drain();
  size_t waiting() const { return m_pending.size() - m_sent; }

 private:
  int m_fd;
  std::string m_pending;
  size_t m_sent = 0;
  bool m_gone = false;
};

}  // namespace vz
