#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <functional>
#include <memory>
#include <string>

#include "platform/SignalPipe.h"

namespace vz {

// The stop signals (SignalPipe) reach the program through its event loop, which calls
// `onSignal` with each signal's name.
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
  int descriptor() const { return m_pipe.descriptor(); }

 private:
  void readPipe();

  Handler m_onSignal;
  SignalPipe m_pipe;
  std::unique_ptr<QSocketNotifier> m_notifier;
};

}  // namespace vz
