#include "session/link/LinkChannel.h"

#include <algorithm>
#include <array>
#include <chrono>

#include <asio.hpp>

#include "platform/Host.h"
#include "platform/PacketPath.h"

namespace vz {
namespace {

constexpr size_t kTextKeep = 4096;
constexpr size_t kRxKeep = 16384;
// Stop and wait needs one reply per command; a line that sends more is damaged or hostile,
// and what it sends beyond this is dropped rather than kept.
constexpr size_t kEventKeep = 32;
// Handlers run per look at the line, so a line that never falls silent cannot hold a
// caller that only wanted to see what has arrived.
constexpr size_t kPollBatch = 64;
constexpr double kWriteTimeout = 10.0;
const std::string kNoCarrier = "NO CARRIER";

}  // namespace

LinkChannel::LinkChannel(asio::io_context& io, Host& host) : m_io(io), m_host(host) {}

LinkChannel::~LinkChannel() {
  close();
}

void LinkChannel::attach(std::unique_ptr<Transport> transport) {
  close();
  m_transport = std::move(transport);
  m_lineDown = false;
  m_carrierLost = false;
  m_carrierWatch = false;
  m_decoder.reset();
  m_events.clear();
  m_text.clear();
}

void LinkChannel::close() {
  if (!m_transport) return;
  m_transport->close();
  m_transport.reset();
  m_lineDown = true;
  m_carrierWatch = false;
  m_events.clear();
  m_decoder.reset();
}

VZ_PACKET_PATH bool LinkChannel::lineUp() const {
  return m_transport && m_transport->isOpen() && !m_lineDown && !(m_carrierWatch && m_carrierLost);
}

VZ_PACKET_PATH bool LinkChannel::connected() {
  if (!m_transport) return false;
  pollSome();
  return lineUp();
}

VZ_PACKET_PATH void LinkChannel::pollSome() {
  size_t ran = 0;
  pollUntil([] { return false; }, ran);
}

VZ_PACKET_PATH bool LinkChannel::pollUntil(const std::function<bool()>& done, size_t& ran) {
  ran = 0;
  // A look that finds nothing costs a system call: once the caller has what it waits for,
  // the rest waits for the next look.
  for (;;) {
    if (done()) return true;
    if (ran == kPollBatch) return false;
    if (!readOnce()) {
      if (m_io.stopped()) m_io.restart();
      if (m_io.poll_one() == 0) return false;
    }
    ++ran;
  }
}

VZ_PACKET_PATH bool LinkChannel::readOnce() {
  if (!lineUp()) return false;
  std::array<char, 4096> buffer;
  const LineIo got = m_transport->read(buffer.data(), buffer.size());
  if (got.ended) m_lineDown = true;
  if (got.bytes == 0) return false;
  take(std::string_view(buffer.data(), got.bytes));
  return true;
}

LinkChannel::Watch LinkChannel::lineWatch() {
  if (!m_transport) return {};
  return Watch{m_transport->nativeHandle(), m_writing};
}

VZ_PACKET_PATH void LinkChannel::take(std::string_view bytes) {
  if (m_rxFresh) {
    // The receive text keeps the previous reply until the next one begins to arrive.
    m_lastRx.clear();
    m_rxFresh = false;
  }
  if (m_lastRx.size() < kRxKeep) m_lastRx.append(bytes.substr(0, kRxKeep - m_lastRx.size()));
  m_decoder.feed(bytes);
  for (;;) {
    Event e;
    e.kind = m_decoder.next(e.frame);
    if (e.kind == DecodeEvent::NeedMore) break;
    // A late answer to an earlier command is of no use to anyone.
    if (e.kind == DecodeEvent::Frame && e.frame.seq != m_seq) continue;
    if (m_events.size() < kEventKeep) m_events.push_back(std::move(e));
  }
  m_text += m_decoder.takeNoise();
  if (m_carrierWatch) {
    // The modem speaks between frames; a frame cut off by the lost carrier leaves the
    // result line at the end of the unfinished frame.
    // The whole result line is looked for: file data may hold the words as well.
    const std::string_view pending = m_decoder.pending();
    const std::string tailLine = "\r\n" + kNoCarrier + "\r\n";
    if (m_text.find(tailLine) != std::string::npos ||
        (pending.size() >= tailLine.size() && pending.substr(pending.size() - tailLine.size()) == tailLine)) {
      m_carrierLost = true;
    }
  }
  if (m_text.size() > kTextKeep) m_text.erase(0, m_text.size() - kTextKeep);
}

VZ_PACKET_PATH bool LinkChannel::pump(const std::function<bool()>& done, double timeoutSeconds) {
  return pumpOn([this] { return lineWatch(); }, done, timeoutSeconds);
}

VZ_PACKET_PATH bool LinkChannel::pumpOn(const std::function<Watch()>& watch,
                                        const std::function<bool()>& done, double timeoutSeconds) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = waitEnd(std::max(0.0, timeoutSeconds));
  const auto abort = [this] { return m_abort && m_abort(); };
  for (;;) {
    size_t ran = 0;
    if (pollUntil(done, ran)) return true;
    if (abort()) {
      m_aborted = true;
      return false;
    }
    const auto now = Clock::now();
    if (now >= deadline) return false;
    if (ran == kPollBatch) {
      // More is ready than one look takes in: let the window in, then look again.
      m_host.processEvents();
      continue;
    }
    const Watch w = watch();
    const double left = std::chrono::duration<double>(deadline - now).count();
    if (w.fd < 0) {
      if (!sliceWait(deadline)) return done();
    } else if (w.writable) {
      m_host.waitWritable(w.fd, left, abort);
    } else {
      const int fds[] = {w.fd};
      m_host.waitReadable(fds, left, abort);
    }
  }
}

bool LinkChannel::sliceWait(std::chrono::steady_clock::time_point deadline) {
  using Clock = std::chrono::steady_clock;
  const auto now = Clock::now();
  const auto step = std::min<Clock::duration>(deadline - now, std::chrono::milliseconds(25));
  if (m_io.stopped()) m_io.restart();
  if (m_io.poll_one() > 0 || !m_io.stopped()) {
    m_io.run_one_for(step);
    m_host.processEvents();
    return true;
  }
  if (!lineUp()) return false;
  m_host.waitReadable({}, std::chrono::duration<double>(step).count(),
                      [this] { return m_abort && m_abort(); });
  return true;
}

void LinkChannel::lineFailed() {
  m_transport->close();
  m_lineDown = true;
}

VZ_PACKET_PATH bool LinkChannel::write(const std::string& bytes, double timeoutSeconds) {
  if (!lineUp()) return false;
  m_lastTx = bytes;
  size_t at = 0;
  bool failed = false;
  // Each look hands the line what it takes; the write is done when all went out.
  const auto written = [&] {
    const LineIo put = m_transport->write(std::string_view(bytes).substr(at));
    at += put.bytes;
    failed = put.ended;
    return failed || at == bytes.size();
  };
  bool finished = written();
  if (!finished) {
    // A write is never cut short by the abort check: it takes microseconds on a sound line.
    auto abort = std::exchange(m_abort, {});
    m_writing = true;
    finished = pump(written, timeoutSeconds);
    m_writing = false;
    m_abort = std::move(abort);
  }
  // A write that hangs (flow control, a stuck peer) leaves the line useless.
  if (!finished || failed) lineFailed();
  return finished && !failed;
}

VZ_PACKET_PATH bool LinkChannel::send(Frame frame) {
  if (!lineUp()) return false;
  m_seq = static_cast<uint8_t>(m_seq == 255 ? 1 : m_seq + 1);
  frame.seq = m_seq;
  const std::string bytes = encodeFrame(frame);
  if (bytes.empty()) return false;
  // Stop and wait: whatever arrived before this command answers an older one.
  m_decoder.reset();
  m_events.clear();
  m_text.clear();
  m_rxFresh = true;
  return write(bytes, kWriteTimeout);
}

VZ_PACKET_PATH ReceiveStatus LinkChannel::receive(Frame& reply, double timeoutSeconds) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = waitEnd(std::max(0.0, timeoutSeconds));
  for (;;) {
    while (!m_events.empty()) {
      Event e = std::move(m_events.front());
      m_events.pop_front();
      switch (e.kind) {
        case DecodeEvent::Frame:
          if (e.frame.seq != m_seq) continue;  // a late answer to an earlier command
          reply = std::move(e.frame);
          return ReceiveStatus::Ok;
        case DecodeEvent::CrcError:
          return ReceiveStatus::Crc;
        case DecodeEvent::LengthError:
          return ReceiveStatus::Length;
        case DecodeEvent::NeedMore:
          break;
      }
    }
    if (!lineUp()) return ReceiveStatus::Closed;
    const double left = std::chrono::duration<double>(deadline - Clock::now()).count();
    if (left <= 0 || !pump([&] { return !m_events.empty() || !lineUp(); }, left)) {
      if (!m_events.empty()) continue;
      if (!lineUp()) return ReceiveStatus::Closed;
      if (m_decoder.midFrame()) {
        // A frame that began and never ended lost bytes on the way.
        m_decoder.reset();
        return ReceiveStatus::Length;
      }
      return ReceiveStatus::NoReply;
    }
  }
}

bool LinkChannel::writeText(const std::string& text, double timeoutSeconds) {
  m_rxFresh = true;
  return write(text, timeoutSeconds);
}

bool LinkChannel::readLine(std::string& line, double timeoutSeconds) {
  line.clear();
  auto takeLine = [&] {
    for (;;) {
      const size_t end = m_text.find_first_of("\r\n");
      if (end == std::string::npos) return false;
      std::string candidate = m_text.substr(0, end);
      m_text.erase(0, end + 1);
      while (!candidate.empty() && candidate.back() == ' ') candidate.pop_back();
      if (!candidate.empty()) {
        line = std::move(candidate);
        return true;
      }
    }
  };
  if (takeLine()) return true;
  if (!m_transport) return false;
  pump([&] { return takeLine() || !lineUp(); }, timeoutSeconds);
  return !line.empty();
}

void LinkChannel::dropText() {
  m_text.clear();
}

std::string LinkChannel::rxText() const {
  return readableBytes(m_lastRx);
}

std::string LinkChannel::txText() const {
  return readableBytes(m_lastTx);
}

size_t LinkChannel::bufferedBytes() const {
  size_t bytes = m_decoder.bufferedBytes() + m_text.capacity() + m_lastRx.capacity() + m_lastTx.capacity();
  for (const Event& e : m_events)
    bytes += sizeof(Event) + e.frame.text1.capacity() + e.frame.text2.capacity();
  return bytes;
}

}  // namespace vz
