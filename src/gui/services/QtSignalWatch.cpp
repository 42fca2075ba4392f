/*
 * Delivers the stop signals that SignalPipe collects on the event loop: a notifier on the pipe
 * fires readPipe, which passes each taken name to the handler. Without an active pipe no notifier
 * exists and the handler never runs.
 */
#include "gui/services/QtSignalWatch.h"

namespace vz {

QtSignalWatch::QtSignalWatch(Handler onSignal) : m_onSignal(std::move(onSignal)) {
  if (!m_pipe.active()) return;
  m_notifier = std::make_unique<QSocketNotifier>(m_pipe.descriptor(), QSocketNotifier::Read);
  connect(m_notifier.get(), &QSocketNotifier::activated, this, &QtSignalWatch::readPipe);
}

QtSignalWatch::~QtSignalWatch() = default;

void QtSignalWatch::readPipe() {
  for (const std::string& name : m_pipe.take())
    if (m_onSignal) m_onSignal(name);
}

}  // namespace vz
