#pragma once

#include <poll.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/Host.h"

namespace vz {

// The host of a run nobody watches, on a machine without a window system: its waits sleep
// in poll() on what they wait for and on the program's own event descriptors (the stop
// signals' pipe), a message box goes to a sink and gets the answer that changes nothing,
// and no window is ever shown.
class PollHost : public Host {
 public:
  using Sink = std::function<void(const std::string& text)>;

  // Where the text of a message box goes.
  void setSink(Sink sink) { m_sink = std::move(sink); }

  // A descriptor of the program's own events and what handles them; handled between the
  // core's steps (processEvents) and during every wait. A handler that returns false is
  // not called again (its descriptor has closed). Sources are added before the work starts,
  // never from a handler.
  void addEventSource(int fd, std::function<bool()> onReady);

  DateTime now() override { return systemNow(); }
  void processEvents() override;
  void wait(double seconds, const std::function<bool()>& stop = {}) override;
  void waitReadable(std::span<const int> fds, double seconds,
                    const std::function<bool()>& stop = {}) override;
  void waitWritable(int fd, double seconds, const std::function<bool()>& stop = {}) override;
  void waitWhileBusy(double seconds, const std::function<bool()>& busy) override;
  void waitBlocking(double seconds) override;
  MsgAnswer messageBox(const std::string& text, MsgButtons buttons = MsgButtons::Ok,
                       MsgIcon icon = MsgIcon::None, const std::string& title = {}) override;
  void beep() override {}
  void setBusyPointer(bool) override {}
  void showModal(ModalWindow& window) override;
  void errorOutput(const std::string& line) override;
  void endProgram(int exitCode) override;
  bool ending() const override { return m_ending; }
  int exitCode() const { return m_exitCode; }

 private:
  void waitOn(std::span<const int> fds, short events, double seconds, const std::function<bool()>& stop);

  Sink m_sink;
  // Side by side; a source no longer watched keeps its place with the descriptor -1.
  std::vector<int> m_eventFds;
  std::vector<std::function<bool()>> m_onEvent;
  std::vector<pollfd> m_polled;
  bool m_ending = false;
  int m_exitCode = 0;
};

}  // namespace vz
