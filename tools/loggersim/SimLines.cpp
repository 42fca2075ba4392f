/*
 * Carries logger traffic over three kinds of line: accepted TCP sockets, a pseudo-terminal
 * standing in for a serial port, and a pseudo-terminal that answers AT commands as a modem. Each
 * line feeds received bytes to a SimConnection, which decodes frames, asks the session for replies
 * and hands the encoded bytes back through an output callback. The line writes those bytes in
 * order through SimLine::send and next. A disconnect reply closes the TCP socket, reopens the
 * serial pseudo-terminal once the client has read the reply, or drops the modem's carrier.
 * Generation counters let callbacks from a closed line, an ended call or a broken escape guard see
 * that they are stale.
 */
#include "SimLines.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "SimHostile.h"
#include "SimJournal.h"
#include "base/Ascii.h"

namespace vz {
namespace {

// One accepted TCP connection.
class TcpPeer : public SimLine {
 public:
  // Nagle's delay is turned off so short replies leave at once; a failure to set it is ignored.
  TcpPeer(asio::io_context& io, asio::ip::tcp::socket socket) : SimLine(io), m_socket(std::move(socket)) {
    std::error_code ec;
    m_socket.set_option(asio::ip::tcp::no_delay(true), ec);
  }

  void start(SimLoggerState& logger) {
    // The output callback holds only a weak pointer, so the peer and its connection do not own
    // each other in a cycle; once the peer is gone, replies are dropped.
    std::weak_ptr<SimLine> weak = shared_from_this();
    m_connection = std::make_shared<SimConnection>(
        m_io, logger, SimLink::Tcp, [weak](std::string bytes, bool drop, std::function<void()> sent) {
          auto line = weak.lock();
          if (!line) return;
          auto self = std::static_pointer_cast<TcpPeer>(line);
          if (drop) {
            // On a disconnect the reply is written first, and the socket is shut only after it has
            // gone out.
            self->send(std::move(bytes), [self] { self->shut(); });
          } else {
            self->send(std::move(bytes), std::move(sent));
          }
        });
    read();
  }

 protected:
  void writeBytes(std::shared_ptr<const std::string> bytes,
                  std::function<void(std::error_code)> done) override {
    // bytes is captured so the buffer outlives the asynchronous write.
    asio::async_write(m_socket, asio::buffer(*bytes),
                      [bytes, done = std::move(done)](std::error_code ec, size_t) { done(ec); });
  }

 private:
  void read() {
    auto self = std::static_pointer_cast<TcpPeer>(shared_from_this());
    // Each pending read holds the peer; after shut no new read starts, so the peer is freed.
    m_socket.async_read_some(asio::buffer(m_buf), [self](std::error_code ec, size_t n) {
      if (ec || !self->m_connection) {
        self->shut();
        return;
      }
      self->m_connection->receive(std::string_view(self->m_buf.data(), n));
      // A disconnect with no reply bytes runs shut from within receive; reading stops then.
      if (self->m_socket.is_open()) self->read();
    });
  }

  // The connection is stopped first so its timers and flood chain see it stopped, then queued
  // writes are dropped and the socket closed.
  void shut() {
    if (m_connection) m_connection->stop();
    m_connection.reset();
    dropQueue();
    std::error_code ec;
    m_socket.shutdown(asio::ip::tcp::socket::shutdown_both, ec);
    m_socket.close(ec);
  }

  asio::ip::tcp::socket m_socket;
  std::array<char, 8192> m_buf{};
  std::shared_ptr<SimConnection> m_connection;
};

}  // namespace

SimConnection::SimConnection(asio::io_context& io, SimLoggerState& logger, SimLink link, Output out)
    : m_io(io), m_session(logger, link), m_out(std::move(out)) {}

// Damaged frames get a refusal from the session, told whether the CRC failed and which sequence
// number the decoder saw. m_stopped is checked on every turn because an emitted reply can stop the
// connection.
void SimConnection::receive(std::string_view bytes) {
  // A flooding logger hears nothing more.
  if (!m_flood.empty()) return;
  m_decoder.feed(bytes);
  Frame frame;
  for (;;) {
    if (m_stopped) return;
    const DecodeEvent e = m_decoder.next(frame);
    if (e == DecodeEvent::NeedMore) break;
    if (e == DecodeEvent::Frame) {
      emit(m_session.handle(frame));
    } else {
      emit(m_session.refuseDamaged(e == DecodeEvent::CrcError, m_decoder.damagedSeq()));
    }
  }
  m_decoder.takeNoise();
}

void SimConnection::emit(SimReply reply) {
  std::string bytes;
  if (reply.send) {
    bytes = encodeFrame(reply.frame);
    // Only frames with at least one payload byte are changed; the byte just before the trailer is
    // the last payload byte.
    if (reply.corrupt && bytes.size() > kFrameHeaderSize + kFrameTrailerSize) {
      bytes[bytes.size() - kFrameTrailerSize - 1] ^= 0x20;  // last payload byte
    }
    // Truncation drops the last four bytes, or all of a shorter reply.
    if (reply.truncate) bytes.resize(bytes.size() - std::min<size_t>(bytes.size(), 4));
  }
  // A flood replaces the reply: one frame-start byte goes out, and once it is written floodOn
  // starts the endless pieces; receive ignores input from then on.
  if (!reply.flood.empty()) {
    m_flood = reply.flood;
    m_out(std::string(1, static_cast<char>(kFrameStart)), false,
          [self = shared_from_this()] { self->floodOn(); });
    return;
  }
  // A reply with nothing to send and no disconnect produces no output.
  if (bytes.empty() && !reply.disconnect) return;
  if (reply.delayMs <= 0) {
    m_out(std::move(bytes), reply.disconnect, {});
    return;
  }
  // The timer is kept alive by its own callback; a connection stopped in the meantime sends
  // nothing.
  auto timer = std::make_shared<asio::steady_timer>(m_io, std::chrono::milliseconds(reply.delayMs));
  timer->async_wait([self = shared_from_this(), timer, bytes = std::move(bytes),
                     drop = reply.disconnect](std::error_code ec) mutable {
    if (!ec && !self->m_stopped) self->m_out(std::move(bytes), drop, {});
  });
}

void SimConnection::floodOn() {
  if (m_stopped) return;
  // Each 64 KiB piece asks for the next only after it has been written, so flood pieces go out one
  // at a time instead of piling up in the queue.
  m_out(floodPiece(m_flood, m_random, 65536), false, [self = shared_from_this()] { self->floodOn(); });
}

// A write starts only when none is in progress, so writes never overlap and keep their order;
// after runs once its bytes are written.
void SimLine::send(std::string bytes, std::function<void()> after) {
  m_queue.push_back({std::make_shared<const std::string>(std::move(bytes)), std::move(after)});
  if (!m_busy) next();
}

void SimLine::next() {
  // Empty entries need no write, so their callbacks run at once, in order.
  while (!m_queue.empty() && m_queue.front().bytes->empty()) {
    auto after = std::move(m_queue.front().after);
    m_queue.pop_front();
    if (after) after();
  }
  if (m_queue.empty()) {
    m_busy = false;
    return;
  }
  m_busy = true;
  writeBytes(m_queue.front().bytes, [self = shared_from_this()](std::error_code ec) {
    // The queue may have been emptied while the write was pending; then there is nothing to pop.
    if (self->m_queue.empty()) {
      self->m_busy = false;
      return;
    }
    auto after = std::move(self->m_queue.front().after);
    self->m_queue.pop_front();
    // On an error the rest of the queue is discarded without running its callbacks, so a
    // disconnect or flood step waiting there never fires.
    if (ec) {
      self->m_queue.clear();
      self->m_busy = false;
      return;
    }
    if (after) after();
    self->next();
  });
}

SimTcpEndpoint::SimTcpEndpoint(asio::io_context& io, SimLoggerState& logger)
    : m_io(io), m_logger(logger), m_acceptor(io) {}

std::string SimTcpEndpoint::open(const std::string& hostPort, std::string& error) {
  const size_t colon = hostPort.rfind(':');
  std::error_code ec;
  const auto address =
      asio::ip::make_address(colon == std::string::npos ? "" : hostPort.substr(0, colon), ec);
  const std::string portText = colon == std::string::npos ? "" : hostPort.substr(colon + 1);
  // Only a numeric address and a port of up to five digits no greater than 65535 pass; the length
  // check keeps stoul in range. Without a colon the port is empty and the check fails.
  if (ec || portText.empty() || portText.size() > 5 ||
      portText.find_first_not_of("0123456789") != std::string::npos || std::stoul(portText) > 65535) {
    error = "\"" + hostPort + "\" is not a numeric HOST:PORT";
    return {};
  }
  const asio::ip::tcp::endpoint wanted(address, static_cast<unsigned short>(std::stoul(portText)));
  m_acceptor.open(wanted.protocol(), ec);
  // Each step runs only if the one before it succeeded; reuse_address lets a fixed port be bound
  // again while old connections linger.
  if (!ec) m_acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true), ec);
  if (!ec) m_acceptor.bind(wanted, ec);
  if (!ec) m_acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    error = hostPort + ": " + ec.message();
    return {};
  }
  const auto bound = m_acceptor.local_endpoint(ec);
  accept();
  // Port 0 lets the system pick a port, so the result reports the address and port actually bound.
  return bound.address().to_string() + ":" + std::to_string(bound.port());
}

void SimTcpEndpoint::accept() {
  // Each accepted socket gets its own TcpPeer, which its pending reads keep alive. Accept errors
  // other than an abort are skipped and accepting goes on; close ends the chain.
  m_acceptor.async_accept([this](std::error_code ec, asio::ip::tcp::socket socket) {
    if (ec == asio::error::operation_aborted || !m_acceptor.is_open()) return;
    if (!ec) {
      auto peer = std::make_shared<TcpPeer>(m_io, std::move(socket));
      peer->start(m_logger);
    }
    accept();
  });
}

void SimTcpEndpoint::close() {
  std::error_code ec;
  m_acceptor.close(ec);
}

SimSerialLine::SimSerialLine(asio::io_context& io, SimLoggerState& logger, std::string path)
    : SimLine(io), m_logger(logger), m_path(std::move(path)), m_master(io), m_drainTimer(io) {}

SimSerialLine::~SimSerialLine() {
  close();
}

bool SimSerialLine::open(std::string& error) {
  Pty pty;
  if (!openLinkedPty(m_path, pty, error)) return false;
  attach(pty);
  return true;
}

// The generation is raised so reads started on an earlier pseudo-terminal ignore their
// completions; the new connection's disconnect reply leads to hangUpAndReopen.
void SimSerialLine::attach(const Pty& pty) {
  std::error_code ec;
  m_master.assign(pty.master, ec);
  m_slave = pty.slave;
  ++m_generation;
  std::weak_ptr<SimLine> weak = shared_from_this();
  m_connection = std::make_shared<SimConnection>(
      m_io, m_logger, SimLink::Serial, [weak](std::string bytes, bool drop, std::function<void()> sent) {
        auto line = weak.lock();
        if (!line) return;
        auto self = std::static_pointer_cast<SimSerialLine>(line);
        if (drop) {
          self->send(std::move(bytes), [self] { self->hangUpAndReopen(); });
        } else {
          self->send(std::move(bytes), std::move(sent));
        }
      });
  read();
}

void SimSerialLine::close() {
  // Raising the generation first makes the read cancelled by closing the master return without
  // touching the line.
  ++m_generation;
  m_drainTimer.cancel();
  if (m_connection) m_connection->stop();
  m_connection.reset();
  dropQueue();
  std::error_code ec;
  m_master.close(ec);
  if (m_slave >= 0) ::close(m_slave);
  m_slave = -1;
}

void SimSerialLine::hangUpAndReopen() {
  // The pseudo-terminal hands written bytes on to the reading side a moment later; only
  // then does the unread count below see them.
  m_drainTimer.expires_after(std::chrono::milliseconds(50));
  // close cancels this timer, so a pending hang-up ends with the line.
  m_drainTimer.async_wait(
      [self = std::static_pointer_cast<SimSerialLine>(shared_from_this())](std::error_code ec) {
        if (!ec) self->hangUpWhenRead(std::chrono::steady_clock::now() + std::chrono::seconds(2));
      });
}

void SimSerialLine::hangUpWhenRead(std::chrono::steady_clock::time_point deadline) {
  // A hang-up throws away what the client has not read yet, so the last reply is given
  // time to be taken in first.
  int unread = 0;
  // Polls every 5 ms while the client side still holds unread bytes, until the 2 s deadline set
  // when the hang-up began; if the ioctl fails the line hangs up at once.
  if (m_slave >= 0 && ::ioctl(m_slave, FIONREAD, &unread) == 0 && unread > 0 &&
      std::chrono::steady_clock::now() < deadline) {
    m_drainTimer.expires_after(std::chrono::milliseconds(5));
    m_drainTimer.async_wait(
        [self = std::static_pointer_cast<SimSerialLine>(shared_from_this()), deadline](std::error_code ec) {
          if (!ec) self->hangUpWhenRead(deadline);
        });
    return;
  }
  // Both sides go: the client's port sees its line end, as with a pulled cable. The
  // fresh line is linked at the path first, so a client that opens again finds it.
  Pty fresh;
  std::string error;
  const bool ok = openLinkedPty(m_path, fresh, error);
  close();
  // If no fresh pseudo-terminal could be opened, the line stays closed.
  if (ok) attach(fresh);
}

void SimSerialLine::writeBytes(std::shared_ptr<const std::string> bytes,
                               std::function<void(std::error_code)> done) {
  asio::async_write(m_master, asio::buffer(*bytes),
                    [bytes, done = std::move(done)](std::error_code ec, size_t) { done(ec); });
}

void SimSerialLine::read() {
  auto self = std::static_pointer_cast<SimSerialLine>(shared_from_this());
  auto buf = std::make_shared<std::array<char, 4096>>();
  const unsigned generation = m_generation;
  m_master.async_read_some(asio::buffer(*buf), [self, buf, generation](std::error_code ec, size_t n) {
    // A completion with an error, or from a pseudo-terminal that has since been replaced, starts
    // no further read.
    if (generation != self->m_generation || ec) return;
    if (self->m_connection) self->m_connection->receive(std::string_view(buf->data(), n));
    // The check stops this chain if the line was closed or reattached during receive.
    if (generation == self->m_generation) self->read();
  });
}

SimModemLine::SimModemLine(asio::io_context& io, SimModem config, SimDirectory directory, SimJournal& journal)
    : SimLine(io),
      m_config(std::move(config)),
      m_directory(std::move(directory)),
      m_journal(journal),
      m_master(io),
      m_dialTimer(io),
      m_guardTimer(io) {}

SimModemLine::~SimModemLine() {
  close();
}

bool SimModemLine::open(std::string& error) {
  Pty pty;
  if (!openLinkedPty(m_config.path, pty, error)) return false;
  std::error_code ec;
  m_master.assign(pty.master, ec);
  m_slave = pty.slave;
  // The modem starts in command state with no call, and reading begins at once.
  read();
  return true;
}

void SimModemLine::close() {
  // endCall also makes pending dial and guard callbacks stale through the generation counters.
  endCall();
  std::error_code ec;
  m_dialTimer.cancel();
  m_guardTimer.cancel();
  m_master.close(ec);
  if (m_slave >= 0) ::close(m_slave);
  m_slave = -1;
}

void SimModemLine::writeBytes(std::shared_ptr<const std::string> bytes,
                              std::function<void(std::error_code)> done) {
  asio::async_write(m_master, asio::buffer(*bytes),
                    [bytes, done = std::move(done)](std::error_code ec, size_t) { done(ec); });
}

void SimModemLine::read() {
  auto self = std::static_pointer_cast<SimModemLine>(shared_from_this());
  auto buf = std::make_shared<std::array<char, 4096>>();
  m_master.async_read_some(asio::buffer(*buf), [self, buf](std::error_code ec, size_t n) {
    // A read error, as after close, ends the read chain.
    if (ec) return;
    self->onBytes(std::string_view(buf->data(), n));
    self->read();
  });
}

void SimModemLine::result(const std::string& text) {
  send("\r\n" + text + "\r\n");
}

void SimModemLine::onBytes(std::string_view bytes) {
  if (m_config.dead) return;
  switch (m_state) {
    case State::Dialing:
      // Any character ends a dial in progress.
      m_dialTimer.cancel();
      ++m_callGeneration;
      m_state = State::Command;
      // An aborted dial is journaled and answered like a call that failed.
      m_journal.write({{"modem", m_config.path}, {"dial", m_dialled}, {"result", "aborted"}});
      result("NO CARRIER");
      return;
    case State::Online: {
      // Any data bumps the guard generation, so "+++" counts only when the guard time then passes
      // with no further byte.
      ++m_guardGeneration;
      m_call->receive(bytes);
      // receive can end the call; nothing more is done then.
      if (!m_call) return;
      m_tail = (m_tail + std::string(bytes));
      if (m_tail.size() > 3) m_tail.erase(0, m_tail.size() - 3);
      // Only the last three bytes are kept. An escape is armed only when they are "+++" and the
      // connection is not inside a frame, so plus signs in frame data do not leave online mode.
      if (m_tail == "+++" && !m_call->midFrame()) {
        const unsigned generation = m_guardGeneration;
        m_guardTimer.expires_after(std::chrono::milliseconds(m_config.guardMs));
        m_guardTimer.async_wait([self = std::static_pointer_cast<SimModemLine>(shared_from_this()),
                                 generation](std::error_code ec) {
          if (ec || generation != self->m_guardGeneration || self->m_state != State::Online) return;
          self->m_state = State::OnlineCommand;
          self->m_tail.clear();
          self->result("OK");
        });
      }
      return;
    }
    case State::Command:
    case State::OnlineCommand:
      // Each byte is echoed as it arrives when echo is on. A command line grows to at most 256
      // bytes, backspace or DEL removes the last byte, LF is ignored and CR runs the line.
      for (char c : bytes) {
        if (m_echo) send(std::string(1, c));
        if (c == '\r') {
          std::string line = m_command;
          m_command.clear();
          while (!line.empty() && line.front() == ' ') line.erase(0, 1);
          if (!line.empty()) commandLine(line);
          // Once a dial starts or the call goes online, the rest of the batch is dropped instead
          // of being read as commands.
          if (m_state == State::Dialing || m_state == State::Online) return;
        } else if (c == '\b' || c == 0x7F) {
          if (!m_command.empty()) m_command.pop_back();
        } else if (c != '\n' && m_command.size() < 256) {
          m_command.push_back(c);
        }
      }
      return;
  }
}

// Parses left to right: D dials the rest of the line, extended prefixes take everything after
// them, S takes a register with =value or ?, H and Z end any call, and other letters with digits
// are accepted without effect. Example: "ATE0S0=1" turns echo off and answers OK.
void SimModemLine::commandLine(const std::string& line) {
  m_journal.write({{"modem", m_config.path}, {"at", line}});
  const std::string u = upperLocale(line);
  // Lines that do not start with AT, in any case, answer ERROR.
  if (u.rfind("AT", 0) != 0) {
    result("ERROR");
    return;
  }
  size_t i = 2;
  auto digits = [&] {
    while (i < u.size() && std::isdigit(static_cast<unsigned char>(u[i]))) ++i;
  };
  while (i < u.size()) {
    const char c = u[i];
    if (c == ' ') {
      ++i;
    } else if (c == 'D') {
      // The dial string is taken from the line as typed, not from the uppercased copy.
      startDial(line.substr(i + 1));
      return;
    } else if (c == '+' || c == '*' || c == '%' || c == '#' || c == '\\' || c == '^' || c == '$') {
      i = u.size();  // extended command: takes the rest of the line
    } else if (c == '&') {
      // & skips itself and the letter after it, then any digits, as in &D2.
      i += 2;
      digits();
    } else if (c == 'S') {
      ++i;
      digits();
      if (i < u.size() && u[i] == '=') {
        ++i;
        digits();
      } else if (i < u.size() && u[i] == '?') {
        ++i;
      }
    } else if (c == 'E') {
      ++i;
      // A 0 right after E turns echo off; E alone or with another digit turns it on.
      m_echo = !(i < u.size() && u[i] == '0');
      digits();
    } else if (c == 'H' || c == 'Z') {
      ++i;
      digits();
      endCall();
      if (c == 'Z') m_echo = true;
    } else if (c == 'O') {
      ++i;
      digits();
      // O goes back online only from online-command state with a call still held; otherwise it
      // answers NO CARRIER.
      if (m_state == State::OnlineCommand && m_call) {
        m_state = State::Online;
        result("CONNECT 19200");
        return;
      }
      result("NO CARRIER");
      return;
    } else if (std::isalpha(static_cast<unsigned char>(c))) {
      ++i;
      digits();
    } else {
      result("ERROR");
      return;
    }
  }
  result("OK");
}

void SimModemLine::startDial(const std::string& dialString) {
  // Only one call at a time: dialing while a call exists answers ERROR.
  if (m_call) {
    result("ERROR");
    return;
  }
  m_dialled = dialString;
  m_target = m_directory(dialString);
  m_state = State::Dialing;
  // The new generation makes the timer's callback do nothing if the dial is aborted or the call is
  // ended before dialMs passes.
  const unsigned generation = ++m_callGeneration;
  m_dialTimer.expires_after(std::chrono::milliseconds(m_config.dialMs));
  m_dialTimer.async_wait(
      [self = std::static_pointer_cast<SimModemLine>(shared_from_this()), generation](std::error_code ec) {
        if (ec || generation != self->m_callGeneration || self->m_state != State::Dialing) return;
        self->dialDone();
      });
}

void SimModemLine::dialDone() {
  std::string outcome = "NO CARRIER";
  // With no logger behind the number the result is NO CARRIER. A dial fault of the logger maps to
  // its result text, an action not listed here stays NO CARRIER, and no fault connects.
  if (m_target) {
    const SimFault* fault = m_target->hitDialFault();
    if (!fault) {
      outcome = "CONNECT 19200";
    } else if (fault->action == "busy") {
      outcome = "BUSY";
    } else if (fault->action == "no_dialtone") {
      outcome = "NO DIALTONE";
    } else if (fault->action == "no_answer") {
      outcome = "NO ANSWER";
    } else if (fault->action == "blacklisted") {
      outcome = "BLACKLISTED";
    } else if (fault->action == "delayed") {
      outcome = "DELAYED";
    } else if (fault->action == "error") {
      outcome = "ERROR";
    }
  }
  m_journal.write({{"modem", m_config.path},
                   {"dial", m_dialled},
                   {"logger", m_target ? m_target->config().name : ""},
                   {"result", outcome}});
  if (outcome.rfind("CONNECT", 0) != 0) {
    m_state = State::Command;
    result(outcome);
    return;
  }
  // The state goes online and CONNECT is queued before the connection exists, so the result
  // reaches the client ahead of any logger bytes.
  m_state = State::Online;
  m_tail.clear();
  result(outcome);
  std::weak_ptr<SimLine> weak = shared_from_this();
  // The output callback carries this call's generation, so replies and disconnects from a call
  // that has since ended are dropped.
  const unsigned generation = m_callGeneration;
  m_call = std::make_shared<SimConnection>(
      m_io, *m_target, SimLink::Modem,
      [weak, generation](std::string bytes, bool drop, std::function<void()> sent) {
        auto line = weak.lock();
        if (!line) return;
        auto self = std::static_pointer_cast<SimModemLine>(line);
        if (generation != self->m_callGeneration) return;
        if (!drop) {
          self->send(std::move(bytes), std::move(sent));
          return;
        }
        // The carrier drops only after the last reply has been written, and only if the same call
        // is still up.
        self->send(std::move(bytes), [self, generation] {
          if (generation == self->m_callGeneration) self->dropCarrier();
        });
      });
}

void SimModemLine::dropCarrier() {
  endCall();
  result("NO CARRIER");
}

void SimModemLine::endCall() {
  // Both counters rise so pending dial, guard and output callbacks of the old call all see
  // themselves as stale; the modem returns to command state.
  ++m_callGeneration;
  ++m_guardGeneration;
  if (m_call) m_call->stop();
  m_call.reset();
  m_target = nullptr;
  m_state = State::Command;
}

}  // namespace vz
