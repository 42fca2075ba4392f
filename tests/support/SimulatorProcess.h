#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TempDir.h"

namespace vz::test {

// Runs the built logger simulator (VZ_LOGGERSIM) for a test: writes the configuration,
// starts the program, waits until it serves, and stops it (SIGTERM, wait) when it goes.
//
// In the configuration, "auto" as a logger's "serial" path or as a modem path becomes a
// path in the process's own temporary folder; without a "journal" one is put there too.
class SimulatorProcess {
 public:
  explicit SimulatorProcess(nlohmann::json config);
  explicit SimulatorProcess(const std::string& configJson);
  ~SimulatorProcess();
  SimulatorProcess(const SimulatorProcess&) = delete;
  SimulatorProcess& operator=(const SimulatorProcess&) = delete;

  bool running() const { return m_pid > 0; }
  pid_t pid() const { return m_pid; }
  // Why the start failed (the simulator's own error output included).
  const std::string& error() const { return m_error; }

  // The logger's TCP port (0 when it has none) and its address.
  int tcpPort(const std::string& logger) const;
  std::string tcpAddress(const std::string& logger) const;
  // The path of the logger's direct line ("" when it has none).
  std::string serialPath(const std::string& logger) const;
  const std::vector<std::string>& modemPaths() const { return m_modems; }

  const std::string& journalPath() const { return m_journalPath; }
  // Every journal line so far, parsed.
  std::vector<nlohmann::json> journal() const;
  // Journal lines of commands received by one logger.
  std::vector<nlohmann::json> commands(const std::string& logger) const;

  // The configuration as the simulator got it (paths filled in).
  const nlohmann::json& config() const { return m_config; }
  const TempDir& dir() const { return m_dir; }

  // SIGTERM and wait; the exit status (0 after a clean stop), -1 when it had to be killed.
  int stop();

 private:
  void start();

  TempDir m_dir;
  nlohmann::json m_config;
  pid_t m_pid = -1;
  std::string m_error;
  std::string m_journalPath;
  std::map<std::string, std::string> m_tcp;
  std::map<std::string, std::string> m_serial;
  std::vector<std::string> m_modems;
};

// Count files of one logger made by the simulator's generator under `dir`/`name`: `days`
// daily files of `sets` sensor sets, plus the event files; `extra` adds generator options.
// The logger's root folder.
std::string generateLogger(const TempDir& dir, const std::string& name, const std::string& station, int days,
                           int sets = 2, const std::string& extra = "");

}  // namespace vz::test
