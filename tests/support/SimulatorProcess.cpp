/*
 * Runs the logger simulator as a child process for a test and reads back what it reports. start
 * fills the "auto" paths and the journal path into the configuration and writes it to the
 * temporary folder. It then spawns the program with its standard output on a pipe and its error
 * output in a file, and reads the pipe until a "serving" line appears or 30 seconds pass. The
 * "ready" lines read by then fill the maps of TCP endpoints, serial paths and modem paths that the
 * accessors look up. The journal is parsed afresh on each journal() or commands() call, and stop
 * ends the child with SIGTERM or, failing that, SIGKILL.
 */
#include "support/SimulatorProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace vz::test {

SimulatorProcess::SimulatorProcess(nlohmann::json config) : m_config(std::move(config)) {
  start();
}

SimulatorProcess::SimulatorProcess(const std::string& configJson)
    : m_config(nlohmann::json::parse(configJson)) {
  start();
}

SimulatorProcess::~SimulatorProcess() {
  stop();
}

void SimulatorProcess::start() {
  if (!m_config.contains("journal")) m_config["journal"] = m_dir.file("journal.jsonl");
  m_journalPath = m_config["journal"].get<std::string>();
  if (m_config.contains("loggers")) {
    for (auto& logger : m_config["loggers"]) {
      // A logger without a name gets the file "x.line".
      if (logger.value("serial", "") == "auto")
        logger["serial"] = m_dir.file(logger.value("name", "x") + ".line");
    }
  }
  if (m_config.contains("modems")) {
    // Modems are numbered by position from 1, so the second "auto" entry becomes modem2 whether it
    // is a plain string or an object's "path".
    int n = 0;
    for (auto& modem : m_config["modems"]) {
      ++n;
      if (modem.is_string() && modem.get<std::string>() == "auto")
        modem = m_dir.file("modem" + std::to_string(n));
      if (modem.is_object() && modem.value("path", "") == "auto")
        modem["path"] = m_dir.file("modem" + std::to_string(n));
    }
  }
  const std::string configPath = m_dir.file("loggersim.json");
  writeBytes(configPath, m_config.dump(2));
  const std::string errPath = m_dir.file("loggersim.err");

  int out[2];
  if (::pipe(out) != 0) {
    m_error = std::string("pipe: ") + std::strerror(errno);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's stdout becomes the pipe's write end; both original pipe descriptors are then
  // closed in the child, so only fd 1 holds the pipe there.
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  // The simulator's error output goes to a file so error() can quote it if the start fails.
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::string program = VZ_LOGGERSIM;
  char* argv[] = {program.data(), const_cast<char*>(configPath.c_str()), nullptr};
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  // The parent closed its write end just above, so if the child exits, read returns 0 and the loop
  // below ends instead of waiting out the deadline.
  if (rc != 0) {
    ::close(out[0]);
    m_error = program + ": " + std::strerror(rc);
    return;
  }
  m_pid = pid;

  // Read the ready lines until the simulator says it serves.
  std::string text;
  bool serving = false;
  // Polls in 100 ms slices up to 30 s; a poll timeout just loops to recheck the deadline.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!serving && std::chrono::steady_clock::now() < deadline) {
    pollfd p{out[0], POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    char buf[4096];
    const ssize_t n = ::read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    text.append(buf, static_cast<size_t>(n));
    // "serving " counts only at a line start: either at the very beginning of the text or right
    // after a newline.
    serving = text.find("\nserving ") != std::string::npos || text.rfind("serving ", 0) == 0;
  }
  ::close(out[0]);
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string ready, name, kind, where;
    // Lines take the form "ready modem <path>" or "ready <logger> tcp|serial <where>"; any other
    // first word is skipped.
    words >> ready >> name >> kind;
    if (ready != "ready") continue;
    if (name == "modem") {
      m_modems.push_back(kind);
    } else if (words >> where) {
      // A TCP entry is kept as host:port and split later by tcpPort and tcpAddress.
      if (kind == "tcp") m_tcp[name] = where;
      if (kind == "serial") m_serial[name] = where;
    }
  }
  if (!serving) {
    m_error = "loggersim did not start: " + readBytes(errPath);
    // stop reaps the child that never served, so running() is false afterwards.
    stop();
  }
}

int SimulatorProcess::stop() {
  // Returns -1 without signalling when no child runs, so the destructor may follow an explicit
  // stop.
  if (m_pid <= 0) return -1;
  ::kill(m_pid, SIGTERM);
  int status = 0;
  // Checks every 50 ms, up to 100 times, giving about 5 s of grace before SIGKILL.
  for (int i = 0; i < 100; ++i) {
    if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
      m_pid = -1;
      // An end by signal also gives -1.
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ::kill(m_pid, SIGKILL);
  ::waitpid(m_pid, &status, 0);
  m_pid = -1;
  return -1;
}

int SimulatorProcess::tcpPort(const std::string& logger) const {
  const auto it = m_tcp.find(logger);
  if (it == m_tcp.end()) return 0;
  return std::stoi(it->second.substr(it->second.rfind(':') + 1));
}

std::string SimulatorProcess::tcpAddress(const std::string& logger) const {
  const auto it = m_tcp.find(logger);
  return it == m_tcp.end() ? std::string() : it->second.substr(0, it->second.rfind(':'));
}

std::string SimulatorProcess::serialPath(const std::string& logger) const {
  const auto it = m_serial.find(logger);
  return it == m_serial.end() ? std::string() : it->second;
}

std::vector<nlohmann::json> SimulatorProcess::journal() const {
  std::vector<nlohmann::json> entries;
  std::ifstream in(m_journalPath);
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    // Parsed without exceptions; a line that is not valid JSON is skipped.
    auto entry = nlohmann::json::parse(line, nullptr, false);
    if (!entry.is_discarded()) entries.push_back(std::move(entry));
  }
  return entries;
}

std::vector<nlohmann::json> SimulatorProcess::commands(const std::string& logger) const {
  std::vector<nlohmann::json> out;
  for (auto& e : journal()) {
    // Only entries naming this logger and holding a "cmd" key count.
    if (e.value("logger", "") == logger && e.contains("cmd")) out.push_back(e);
  }
  return out;
}

std::string generateLogger(const TempDir& dir, const std::string& name, const std::string& station, int days,
                           int sets, const std::string& extra) {
  const std::string root = dir.file(name);
  const std::string cmd = std::string(VZ_LOGGERSIM) + " --generate " + root + " --station " + station +
                          " --sets " + std::to_string(sets) + " --days " + std::to_string(days) + " " +
                          extra + " > /dev/null";
  // A failing generator marks the test failed, but the root path is returned either way; the
  // generator's standard output is discarded.
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  return root;
}

}  // namespace vz::test
