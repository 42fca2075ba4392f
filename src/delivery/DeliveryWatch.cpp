#include "delivery/DeliveryWatch.h"

#include <chrono>

#include "base/App.h"
#include "platform/Host.h"

namespace vz {

DeliveryWatch locationWatch(App& app, double seconds) {
  DeliveryWatch watch;
  watch.deadline = waitEnd(seconds);
  watch.idle = [&app] { app.host.processEvents(); };
  // The Stop button lets the location's deliveries run; a signal means the program must end.
  watch.stopped = [&app] { return !app.run.outcome.stopSignal.empty() || app.host.ending(); };
  return watch;
}

}  // namespace vz
