#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <asio/io_context.hpp>

#include "platform/LinkStatus.h"
#include "session/link/Frame.h"
#include "session/link/Transport.h"

namespace vz {

class Host;

// The stop-and-wait protocol over one transport: numbered command frames out, the
// matching reply frame in. Every wait sleeps in the host's event loop on the line's
// descriptor, so the window keeps handling its events and a Stop is seen at once.
class LinkChannel {
 public:
  LinkChannel(asio::io_context& io, Host& host);
  ~LinkChannel();
  LinkChannel(const LinkChannel&) = delete;
  LinkChannel& operator=(const LinkChannel&) = delete;

  // Takes the line and starts listening on it.
  void attach(std::unique_ptr<Transport> transport);
  // Closes and forgets the line.
  void close();
  bool hasLine() const { return m_transport != nullptr; }

  // Takes in what has already arrived without waiting; false once the line has gone
  // (peer closed, read error, or with the carrier watch on, the modem lost the carrier).
  bool connected();

  // In a modem's data mode a "NO CARRIER" result from the modem ends the line.
  void setCarrierWatch(bool on) { m_carrierWatch = on; }
  bool carrierLost() const { return m_carrierLost; }

  // False when there is no line, the write failed or took too long, or the texts do not fit a frame.
  bool send(Frame frame);
  // The reply to the last command sent, within the timeout.
  ReceiveStatus receive(Frame& reply, double timeoutSeconds);

  // Plain text for the modem dialogue.
  bool writeText(const std::string& text, double timeoutSeconds);
  // The next non-empty line of text (ended by CR or LF) within the timeout.
  bool readLine(std::string& line, double timeoutSeconds);
  void dropText();

  // What a wait sleeps on: a descriptor to read from, or to write to (a connection being
  // made, a write the line holds back). -1: Asio waits in short slices itself.
  struct Watch {
    int fd = -1;
    bool writable = false;
  };

  // Takes in the line and runs the io_context (a name lookup, a connection being made)
  // until `done` or the timeout, with window events in between.
  // Also ends, returning false, when the abort check (if any) says so.
  bool pump(const std::function<bool()>& done, double timeoutSeconds);
  // The same, sleeping on what `watch` names at each wait instead of the line.
  bool pumpOn(const std::function<Watch()>& watch, const std::function<bool()>& done, double timeoutSeconds);
  void setAbortCheck(std::function<bool()> abort) { m_abort = std::move(abort); }
  std::function<bool()> takeAbortCheck() {
    m_aborted = false;
    return std::exchange(m_abort, {});
  }
  // Asks the abort check now; true (and remembered) when the work is to stop.
  bool checkAbort() {
    if (m_abort && m_abort()) m_aborted = true;
    return m_aborted;
  }
  bool aborted() const { return m_aborted; }

  std::string rxText() const;
  std::string txText() const;

  // What the channel holds from the line: queued replies and errors, the decoder's
  // bytes, the modem text and the service texts.
  size_t bufferedBytes() const;

 private:
  bool lineUp() const;
  // Takes in what is ready on the line, a bounded number of reads at a time.
  void pollSome();
  // The same, stopping as soon as `done` holds (asked before each read and never again
  // once it held: it may take what it found). Whether it held; `ran` counts the reads
  // and Asio handlers.
  bool pollUntil(const std::function<bool()>& done, size_t& ran);
  // One read from the line into the decoder; false when nothing came.
  bool readOnce();
  void take(std::string_view bytes);
  Watch lineWatch();
  // A short slice of waiting, for what has no descriptor to sleep on: Asio's own wait
  // while it has work, else the host's. False when nothing is left to wait for.
  bool sliceWait(std::chrono::steady_clock::time_point deadline);
  bool write(const std::string& bytes, double timeoutSeconds);
  void lineFailed();

  struct Event {
    DecodeEvent kind;
    Frame frame;
  };

  asio::io_context& m_io;
  Host& m_host;
  std::unique_ptr<Transport> m_transport;
  bool m_lineDown = false;
  bool m_carrierWatch = false;
  bool m_carrierLost = false;
  bool m_aborted = false;
  bool m_writing = false;
  std::function<bool()> m_abort;
  FrameDecoder m_decoder;
  std::deque<Event> m_events;
  std::string m_text;
  uint8_t m_seq = 0;
  std::string m_lastTx;
  std::string m_lastRx;
  bool m_rxFresh = false;
};

}  // namespace vz
