#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include <asio.hpp>

#include "Pty.h"
#include "SimConfig.h"
#include "SimLogger.h"

namespace vz {

// A logger's side of one line: cuts commands out of the bytes, answers them, and carries
// out the reply faults (delay, damage, a line that drops after the reply).
class SimConnection : public std::enable_shared_from_this<SimConnection> {
 public:
  // `out` sends bytes; `dropAfter` asks the line to go down once they are out, `sent`
  // (when set) runs once they are out.
  using Output = std::function<void(std::string bytes, bool dropAfter, std::function<void()> sent)>;

  SimConnection(asio::io_context& io, SimLoggerState& logger, SimLink link, Output out);

  void receive(std::string_view bytes);
  bool midFrame() const { return m_decoder.midFrame(); }
  // The line is gone: nothing more goes out, delayed replies included.
  void stop() { m_stopped = true; }

 private:
  void emit(SimReply reply);
  // Sends the next piece of a flood once the line took the last one, so the flood runs at
  // the line's pace and ends with the line.
  void floodOn();

  asio::io_context& m_io;
  SimSession m_session;
  Output m_out;
  FrameDecoder m_decoder;
  bool m_stopped = false;
  std::string m_flood;  // the flood's bytes kind once one began
  std::mt19937_64 m_random{20261213};
};

// One end of a line with an ordered write queue; writes complete before the next starts.
class SimLine : public std::enable_shared_from_this<SimLine> {
 public:
  explicit SimLine(asio::io_context& io) : m_io(io) {}
  virtual ~SimLine() = default;

  // Queues bytes; `after` runs once they have gone out.
  void send(std::string bytes, std::function<void()> after = {});

 protected:
  virtual void writeBytes(std::shared_ptr<const std::string> bytes,
                          std::function<void(std::error_code)> done) = 0;
  void dropQueue() { m_queue.clear(); }

  asio::io_context& m_io;

 private:
  void next();

  struct Item {
    std::shared_ptr<const std::string> bytes;
    std::function<void()> after;
  };
  std::deque<Item> m_queue;
  bool m_busy = false;
};

// A logger's TCP listener; every accepted connection gets its own session.
class SimTcpEndpoint {
 public:
  SimTcpEndpoint(asio::io_context& io, SimLoggerState& logger);
  // Binds "HOST:PORT" (numeric host; port 0 picks a free one); the bound address, or "".
  std::string open(const std::string& hostPort, std::string& error);
  void close();

 private:
  void accept();

  asio::io_context& m_io;
  SimLoggerState& m_logger;
  asio::ip::tcp::acceptor m_acceptor;
};

// A direct serial line: a pseudo-terminal linked at a path, wired to one logger.
class SimSerialLine : public SimLine {
 public:
  SimSerialLine(asio::io_context& io, SimLoggerState& logger, std::string path);
  ~SimSerialLine() override;
  bool open(std::string& error);
  void close();

 protected:
  void writeBytes(std::shared_ptr<const std::string> bytes,
                  std::function<void(std::error_code)> done) override;

 private:
  void attach(const Pty& pty);
  void read();
  void hangUpAndReopen();
  void hangUpWhenRead(std::chrono::steady_clock::time_point deadline);

  SimLoggerState& m_logger;
  std::string m_path;
  asio::posix::stream_descriptor m_master;
  asio::steady_timer m_drainTimer;
  int m_slave = -1;
  unsigned m_generation = 0;
  std::shared_ptr<SimConnection> m_connection;
};

// Finds the logger a dialled number reaches; nullptr when none.
using SimDirectory = std::function<SimLoggerState*(const std::string& dialled)>;

// A Hayes modem on a pseudo-terminal: AT commands, dialling the loggers by phone number,
// data mode with the "+++" escape, result codes for the dial faults.
class SimModemLine : public SimLine {
 public:
  SimModemLine(asio::io_context& io, SimModem config, SimDirectory directory, SimJournal& journal);
  ~SimModemLine() override;
  bool open(std::string& error);
  void close();

 protected:
  void writeBytes(std::shared_ptr<const std::string> bytes,
                  std::function<void(std::error_code)> done) override;

 private:
  enum class State { Command, Dialing, Online, OnlineCommand };

  void read();
  void onBytes(std::string_view bytes);
  void commandLine(const std::string& line);
  void startDial(const std::string& dialString);
  void dialDone();
  void endCall();
  void result(const std::string& text);
  void dropCarrier();

  SimModem m_config;
  SimDirectory m_directory;
  SimJournal& m_journal;
  asio::posix::stream_descriptor m_master;
  int m_slave = -1;
  asio::steady_timer m_dialTimer;
  asio::steady_timer m_guardTimer;
  State m_state = State::Command;
  bool m_echo = true;
  std::string m_command;
  std::string m_tail;
  unsigned m_guardGeneration = 0;
  unsigned m_callGeneration = 0;
  std::string m_dialled;
  SimLoggerState* m_target = nullptr;
  std::shared_ptr<SimConnection> m_call;
};

}  // namespace vz
