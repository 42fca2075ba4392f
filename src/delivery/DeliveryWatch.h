#pragma once

#include "platform/Delivery.h"

namespace vz {

struct App;

// A watch for the deliveries of one location: the window keeps processing its events,
// the delivery ends after `seconds` at the latest, and at once on a stop signal.
DeliveryWatch locationWatch(App& app, double seconds);

}  // namespace vz
