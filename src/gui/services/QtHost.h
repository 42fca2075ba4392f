#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <string>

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

  // Runs at every processEvents, and so at every step of a wait: the views render the
  // state that the core changed in between.
  int addEventHook(Hook hook);
  void removeEventHook(int id);

  // When `unattended` says nobody can answer (an automatic run without a display), a
  // message box goes to `sink` instead and the program goes on as after OK.
  void setUnattended(std::function<bool()> unattended, Sink sink);

  // The program's own event loop runs: endProgram leaves it (and every nested loop).
  void setEndsEventLoop(bool ends) { m_endsEventLoop = ends; }

  // The window that message boxes and modal windows belong to.
  void setMainWidget(QWidget* widget) { m_mainWidget = widget; }

 private:
  void runHooks();
  QWidget* dialogParent() const;
  bool unattended() const;

  bool m_ending = false;
  int m_exitCode = 0;
  bool m_busyPointer = false;
  bool m_endsEventLoop = false;
  int m_nextHook = 1;
  std::map<int, Hook> m_hooks;
  std::function<bool()> m_unattended;
  Sink m_sink;
  QPointer<QWidget> m_mainWidget;
};

}  // namespace vz
