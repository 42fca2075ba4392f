#pragma once

#include <memory>
#include <string>
#include <vector>

#include <asio.hpp>

#include "SimConfig.h"
#include "SimJournal.h"
#include "SimLines.h"
#include "SimLogger.h"

namespace vz {

// Every logger, line and modem of one configuration, served from one io_context.
class Simulator {
 public:
  explicit Simulator(SimConfig config);
  ~Simulator();

  // Opens every endpoint. On success `ready` holds one line per endpoint:
  // "ready NAME tcp HOST:PORT", "ready NAME serial PATH", "ready modem PATH".
  bool start(std::vector<std::string>& ready, std::string& error);
  // Serves until stop() or SIGTERM / SIGINT.
  void run();
  void stop();
  asio::io_context& io() { return m_io; }

 private:
  SimLoggerState* findByPhone(const std::string& dialled);

  SimConfig m_config;
  asio::io_context m_io;
  asio::signal_set m_signals;
  SimJournal m_journal;
  std::vector<std::unique_ptr<SimLoggerState>> m_loggers;
  std::vector<std::unique_ptr<SimTcpEndpoint>> m_tcp;
  std::vector<std::shared_ptr<SimSerialLine>> m_serial;
  std::vector<std::shared_ptr<SimModemLine>> m_modems;
  std::vector<std::string> m_links;
};

// Raises the open-file limit so hundreds of loggers fit in one process.
void raiseFileLimit();

}  // namespace vz
