/*
 * Builds one shared logger state per configured logger, opens each logger's TCP and serial
 * endpoints, then opens the modems, and collects one ready line per endpoint opened. Modems reach
 * loggers through findByPhone, so all loggers exist before any modem opens. Everything runs on the
 * one io_context until a signal or stop ends it, and stop closes every line and removes the
 * pseudo-terminal links recorded in m_links.
 */
#include "Simulator.h"

#include <sys/resource.h>

#include <csignal>
#include <filesystem>

namespace vz {
namespace {

std::string digitsOf(const std::string& s) {
  std::string d;
  for (char c : s) {
    if (c >= '0' && c <= '9') d.push_back(c);
  }
  return d;
}

}  // namespace

void raiseFileLimit() {
  rlimit limit{};
  // Only the soft limit is raised, up to the hard limit, and a failed call is ignored.
  if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
  }
}

Simulator::Simulator(SimConfig config) : m_config(std::move(config)), m_signals(m_io, SIGINT, SIGTERM) {
  // Taken over before the ready lines go out, so a stop right after them ends cleanly.
  m_signals.async_wait([this](std::error_code ec, int) {
    // An error means the wait was cancelled rather than a signal arriving, so the loop keeps
    // running.
    if (!ec) m_io.stop();
  });
}

Simulator::~Simulator() {
  stop();
}

SimLoggerState* Simulator::findByPhone(const std::string& dialled) {
  // The dialled digits end with the logger's number; a dial prefix in front is allowed.
  const std::string digits = digitsOf(dialled);
  SimLoggerState* best = nullptr;
  size_t bestLength = 0;
  for (auto& logger : m_loggers) {
    const std::string phone = digitsOf(logger->config().phone);
    // A logger whose phone has no digits can never be dialled.
    if (phone.empty() || phone.size() > digits.size()) continue;
    // The longest suffix match wins: dialling "9,012345" reaches a logger at 012345 rather than
    // one at 2345.
    if (digits.compare(digits.size() - phone.size(), phone.size(), phone) == 0 && phone.size() > bestLength) {
      best = logger.get();
      bestLength = phone.size();
    }
  }
  return best;
}

bool Simulator::start(std::vector<std::string>& ready, std::string& error) {
  if (!m_config.journal.empty() && !m_journal.open(m_config.journal, error)) return false;
  for (const auto& cfg : m_config.loggers) {
    std::error_code ec;
    if (!std::filesystem::is_directory(cfg.root, ec)) {
      error = "logger " + cfg.name + ": root " + cfg.root + " is not a folder";
      return false;
    }
    m_loggers.push_back(std::make_unique<SimLoggerState>(cfg, m_journal));
  }
  for (auto& logger : m_loggers) {
    const SimLogger& cfg = logger->config();
    if (!cfg.tcp.empty()) {
      auto endpoint = std::make_unique<SimTcpEndpoint>(m_io, *logger);
      const std::string bound = endpoint->open(cfg.tcp, error);
      // A failure returns at once and leaves earlier endpoints open; the caller's stop() closes
      // them.
      if (bound.empty()) {
        error = "logger " + cfg.name + ": " + error;
        return false;
      }
      ready.push_back("ready " + cfg.name + " tcp " + bound);
      m_tcp.push_back(std::move(endpoint));
    }
    if (!cfg.serial.empty()) {
      auto line = std::make_shared<SimSerialLine>(m_io, *logger, cfg.serial);
      if (!line->open(error)) {
        error = "logger " + cfg.name + ": " + error;
        return false;
      }
      // The path is recorded only after a successful open, so stop removes only the links this run
      // made.
      m_links.push_back(cfg.serial);
      ready.push_back("ready " + cfg.name + " serial " + cfg.serial);
      m_serial.push_back(std::move(line));
    }
  }
  for (const auto& modemCfg : m_config.modems) {
    auto modem = std::make_shared<SimModemLine>(
        m_io, modemCfg, [this](const std::string& dialled) { return findByPhone(dialled); }, m_journal);
    if (!modem->open(error)) {
      error = "modem " + modemCfg.path + ": " + error;
      return false;
    }
    m_links.push_back(modemCfg.path);
    ready.push_back("ready modem " + modemCfg.path);
    m_modems.push_back(std::move(modem));
  }
  return true;
}

void Simulator::run() {
  m_io.run();
}

void Simulator::stop() {
  // Lines are closed before their links are removed, and clearing the vectors makes a second stop,
  // such as the destructor's, do nothing.
  for (auto& t : m_tcp) t->close();
  for (auto& s : m_serial) s->close();
  for (auto& m : m_modems) m->close();
  m_tcp.clear();
  m_serial.clear();
  m_modems.clear();
  for (const auto& path : m_links) removePtyLink(path);
  m_links.clear();
}

}  // namespace vz
