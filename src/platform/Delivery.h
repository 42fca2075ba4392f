#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace vz {

// Why a mail or an upload did not go through. The kinds that say the server itself cannot
// be used (login, unreachable, time-out, stop) end a location's delivery: asking again
// would only cost another login or another wait.
enum class DeliveryFailure { None, Login, Unreachable, TimedOut, Stopped, File, Other };

struct DeliveryResult {
  bool ok = false;
  uint64_t bytes = 0;  // sent and confirmed by the server
  std::string reason;  // in words, with the server's own reply where it gave one
  int code = 0;        // the server's reply code, else the library's error number
  DeliveryFailure failure = DeliveryFailure::None;

  bool endsDelivery() const {
    return failure == DeliveryFailure::Login || failure == DeliveryFailure::Unreachable ||
           failure == DeliveryFailure::TimedOut || failure == DeliveryFailure::Stopped;
  }
};

// What a delivery in progress keeps an eye on: the window's events, a time by which it
// must be over, and a stop signal that ends it at once.
struct DeliveryWatch {
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
  std::function<void()> idle;
  std::function<bool()> stopped;
};

}  // namespace vz
