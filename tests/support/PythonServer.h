#pragma once

#include <string>
#include <vector>

namespace vz::test {

// A server written in Python (Debian's packages, hence /usr/bin/python3) run as a child
// process for one test. The script prints "PORT <n>" once it listens on 127.0.0.1.
// Stopped (SIGTERM, then SIGKILL) by stop() or the destructor.
class PythonServer {
 public:
  PythonServer() = default;
  ~PythonServer();
  PythonServer(const PythonServer&) = delete;
  PythonServer& operator=(const PythonServer&) = delete;

  // Starts tests/support/<script> with the arguments; false (and `error()`) on failure.
  bool start(const std::string& script, const std::vector<std::string>& args, const std::string& logFile);
  void stop();

  int port() const { return m_port; }
  bool running() const { return m_pid > 0; }
  const std::string& error() const { return m_error; }

 private:
  int m_pid = -1;
  int m_port = 0;
  std::string m_error;
};

// Makes a self-signed certificate for 127.0.0.1, localhost and `extraAddress` when given
// (cert.pem, key.pem in `folder`) with the openssl tool; false when that fails.
bool makeTestCertificate(const std::string& folder, const std::string& extraAddress = "");

// An IPv4 address of this machine outside 127.0.0.0/8; empty when it has none.
std::string nonLoopbackAddress();

// The lines of a text file; none when it is missing.
std::vector<std::string> readLines(const std::string& path);

}  // namespace vz::test
