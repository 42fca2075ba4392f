#pragma once

#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/Host.h"

namespace vz {

// The real host: Qt's event loop, message boxes and cursor, the system clock.
class QtHost : public Host {
 public:
  using Hook = std::function<void()>;
  using Sink = std::function<void(const std::string& text)>;

  QtHost();
  ~QtHost() override;

  DateTime now() override;
  void processEvents() override;
  void wait(double seconds, const std::function<bool()>& stop = {}) override;
  void waitReadable(std::span<const int> fds, double seconds,
                    const std::function<bool()>& stop = {}) override;
  void waitWritable(int fd, double seconds, const std::function<bool()>& stop = {}) override;
  void waitWhileBusy(double seconds, const std::function<bool()>& busy) override;
  void waitBlocking(double seconds) override;
  MsgAnswer messageBox(const std::string& text, MsgButtons buttons = MsgButtons::Ok,
                       MsgIcon icon = MsgIcon::None, const std::string& title = {}) override;
  void beep() override;
  void setBusyPointer(bool busy) override;
  void showModal(ModalWindow& window) override;
  void errorOutput(const std::string& line) override;
  void endProgram(int exitCode) override;
  bool ending() const override { return m_ending; }
  int exitCode() const { return m_exitCode; }

  // Runs when the core may have changed what the windows show: the views render it.
  // The core changes it only while it runs, so a hook runs when the core hands over to
  // the event loop (processEvents, the start of a wait) and when changed() says so, not
  // at every event a wait handles.
  int addEventHook(Hook hook);
  void removeEventHook(int id);
  // Something outside the core's own course (a signal handler) changed the run.
  void changed() { m_changed = true; }

  // How often a wait has looked at its stop condition and the hooks: once for every
  // batch of events it handled.
  uint64_t wakes() const { return m_wakes; }

  // When `unattended` says nobody can answer (an automatic run without a display), a
  // message box goes to `sink` instead and the program goes on as after OK, and the
  // hooks do not run: there is nothing to draw on.
  void setUnattended(std::function<bool()> unattended, Sink sink);

  // In an unattended run nothing is drawn and nobody clicks: a wait then sleeps in poll()
  // on what it waits for and on `eventFds` (the stop signals' pipe), and lets the event
  // loop handle one of those only when it fires. What else comes meanwhile (posted
  // events, timers) is handled at the core's next processEvents. For a process with no
  // timer or notifier of its own that must run during waits.
  void setQuietWaits(std::vector<int> eventFds) {
    m_quietFds = std::move(eventFds);
    m_quiet = true;
  }

  // The program's own event loop runs: endProgram leaves it (and every nested loop).
  void setEndsEventLoop(bool ends) { m_endsEventLoop = ends; }

  // The window that message boxes and modal windows belong to.
  void setMainWidget(QWidget* widget) { m_mainWidget = widget; }

  // The interface language's code ("NL", "UK", ...): the message boxes' buttons speak it.
  void setLanguage(std::function<std::string()> language) { m_language = std::move(language); }

 private:
  class BoxWork;
  // A wait in progress: a box opened inside it may take its descriptors away.
  struct ActiveWait {
    std::vector<std::unique_ptr<QSocketNotifier>>* notifiers;
    bool* ready;
  };

  void runHooks();
  std::function<std::string()> m_language;
  void runHooksIfChanged();
  void waitOn(std::span<const int> fds, QSocketNotifier::Type type, double seconds,
              const std::function<bool()>& stop);
  void quietWait(std::span<const int> fds, QSocketNotifier::Type type, double seconds,
                 const std::function<bool()>& stop);
  QWidget* dialogParent() const;
  bool unattended() const;

  bool m_ending = false;
  int m_exitCode = 0;
  bool m_busyPointer = false;
  bool m_endsEventLoop = false;
  bool m_changed = true;
  bool m_quiet = false;
  std::vector<int> m_quietFds;
  uint64_t m_wakes = 0;
  int m_nextHook = 1;
  std::map<int, Hook> m_hooks;
  std::vector<ActiveWait> m_waits;
  std::function<bool()> m_unattended;
  Sink m_sink;
  QPointer<QWidget> m_mainWidget;
};

}  // namespace vz
