#pragma once

#include <string>
#include <vector>

namespace vz::test {

// A port on 127.0.0.1 the system hands out as free (for servers that cannot report one
// they picked themselves); 0 when there is none.
int freePort();

// A server program started for one test in its own process group, its output in `logFile`.
// Running once it greets a client on 127.0.0.1:port with a line starting with `greeting`.
class Daemon {
 public:
  Daemon() = default;
  ~Daemon() { stop(); }
  Daemon(const Daemon&) = delete;
  Daemon& operator=(const Daemon&) = delete;

  // False, with the reason in `error`, when it did not start or does not greet.
  bool start(const std::vector<std::string>& argv, const std::string& logFile, int port,
             const std::string& greeting, std::string& error);
  void stop();
  bool running() const { return m_pid > 0; }

 private:
  bool greets(int port, const std::string& greeting);
  int m_pid = -1;
};

}  // namespace vz::test
