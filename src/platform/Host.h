#pragma once

#include <chrono>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/DateTime.h"

namespace vz {

enum class MsgIcon { None, Information, Exclamation, Error, Question };
enum class MsgButtons { Ok, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Yes, No, Cancel };

class ModalWindow;

// Everything the core asks of the desktop: clock, waits, message boxes, pointer,
// modal windows and the end of the program. The Qt program implements it with the
// real event loop; tests use FakeHost (virtual clock, scripted answers).
class Host {
 public:
  virtual ~Host() = default;

  // Local date and time of day.
  virtual DateTime now() = 0;

  // Lets the window process pending events once ("DoEvents").
  virtual void processEvents() = 0;

  // Waits while the window keeps processing events. Ends early when the time of day
  // passes midnight, or when `stop` (checked between events) returns true.
  virtual void wait(double seconds, const std::function<bool()>& stop = {}) = 0;

  // Waits like wait(), and also ends as soon as one of `fds` has something to read (or
  // has closed). The default looks at the descriptors in short slices between events;
  // a host with an event loop of its own watches them there instead.
  virtual void waitReadable(std::span<const int> fds, double seconds, const std::function<bool()>& stop = {});

  // Waits like waitReadable() until `fd` takes more bytes (or has failed): a connection
  // being made, a write the line holds back.
  virtual void waitWritable(int fd, double seconds, const std::function<bool()>& stop = {});

  // Waits like wait() while `busy` says the work goes on. `busy` moves the work itself and
  // sleeps on what that work waits for (a transfer's sockets) for a moment, so it is asked
  // again after each look at the window's events.
  virtual void waitWhileBusy(double seconds, const std::function<bool()>& busy);

  // Waits without processing any window event (the one-second start-up wait).
  virtual void waitBlocking(double seconds) = 0;

  virtual MsgAnswer messageBox(const std::string& text, MsgButtons buttons = MsgButtons::Ok,
                               MsgIcon icon = MsgIcon::None, const std::string& title = {}) = 0;

  // The location a run is serving; empty outside a location's turn. A box with only OK
  // raised meanwhile names it and never holds the run up: it is shown without waiting for
  // the operator, who finds it when back.
  void setRunLocation(const std::string& name) { m_runLocation = name; }
  const std::string& runLocation() const { return m_runLocation; }

  // Work that must go on while the operator takes his time over a box or a modal window
  // (their own event loop): `step` runs whenever one of the descriptors `fds` names has
  // something to read. A run over several lines sets it for its duration, so no line
  // waits on a dialog. Hosts without such a loop of their own need not call it.
  struct BackgroundWork {
    std::function<std::vector<int>()> fds;
    std::function<void()> step;
  };
  void setBackgroundWork(BackgroundWork work) { m_work = std::move(work); }
  const BackgroundWork& backgroundWork() const { return m_work; }

  virtual void beep() = 0;
  virtual void setBusyPointer(bool busy) = 0;

  // Shows a core window modally; returns when the operator closed it.
  virtual void showModal(ModalWindow& window) = 0;

  // One line on standard error, for whoever started the program (a scheduler mails it).
  // Hosts that write it pass it through terminalSafe: it may hold a location's name.
  virtual void errorOutput(const std::string& /*line*/) {}

  // Ends the program. The core returns normally afterwards; callers check `ending()`.
  virtual void endProgram(int exitCode) = 0;
  virtual bool ending() const = 0;

 private:
  std::string m_runLocation;
  BackgroundWork m_work;
};

// The answer to a message box nobody can answer: as if OK was pressed; a question gets
// the answer that changes nothing.
MsgAnswer answerOfNobody(MsgButtons buttons);

// The moment a wait of `seconds` from now ends, on the clock waits are measured by.
std::chrono::steady_clock::time_point waitEnd(double seconds);

// Base of every core window state that can be shown as a modal window.
class ModalWindow {
 public:
  virtual ~ModalWindow() = default;
  ModalWindow() = default;
  ModalWindow(const ModalWindow&) = default;
  ModalWindow& operator=(const ModalWindow&) = default;
};

// A line as a terminal may show it: control characters (C0, DEL and the C1 range, which
// holds the terminal's escape sequences) written as "\xhh", so a name cannot move the
// cursor, change colours or hide the lines before it.
std::string terminalSafe(const std::string& line);

}  // namespace vz
