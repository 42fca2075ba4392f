#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <functional>
#include <memory>
#include <string>

namespace vz {

// SIGTERM, SIGINT and SIGHUP reach the program through its event loop: the handler only
// writes the signal's number to a pipe, and the loop calls `onSignal` with its name. A
// second signal ends the process at once, by that signal, even when the loop is busy.
class QtSignalWatch : public QObject {
 public:
  using Handler = std::function<void(const std::string& name)>;

  explicit QtSignalWatch(Handler onSignal);
  ~QtSignalWatch() override;
  QtSignalWatch(const QtSignalWatch&) = delete;
  QtSignalWatch& operator=(const QtSignalWatch&) = delete;

  // False when the pipe or a handler could not be set up (the signals then act as before).
  bool active() const { return m_notifier != nullptr; }
  // The pipe the loop reads the signals from; -1 when not active.
  int descriptor() const { return m_notifier ? static_cast<int>(m_notifier->socket()) : -1; }

 private:
  void readPipe();

  Handler m_onSignal;
  std::unique_ptr<QSocketNotifier> m_notifier;
};

}  // namespace vz
