#pragma once

#include <string>
#include <vector>

namespace vz {

// SIGTERM, SIGINT and SIGHUP as bytes on a pipe: the handler only writes the signal's
// number, and whoever waits on `descriptor()` takes them in its own time. A second signal
// ends the process at once, by that signal, even while the program is busy.
class SignalPipe {
 public:
  SignalPipe();
  ~SignalPipe();
  SignalPipe(const SignalPipe&) = delete;
  SignalPipe& operator=(const SignalPipe&) = delete;

  // False when the pipe or a handler could not be set up (the signals then act as before),
  // or when another watch of this process has them.
  bool active() const { return m_active; }
  // The pipe's reading end; -1 when not active.
  int descriptor() const;
  // The names of the signals that came since the last call, oldest first.
  std::vector<std::string> take();

 private:
  bool m_active = false;
};

}  // namespace vz
