#pragma once

#include <cstdint>

namespace vz {

// The counters of the exchange in progress (a listing or one file).
struct SessionCounters {
  int64_t packetsTotal = 0;
  int64_t packetsSent = 0;
  int64_t packetsReceived = 0;
  int64_t fileSize = 0;
};

}  // namespace vz
