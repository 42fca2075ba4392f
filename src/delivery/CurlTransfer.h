#pragma once

#include <curl/curl.h>

#include <string>

#include "delivery/CurlLibrary.h"
#include "platform/Delivery.h"

namespace vz::delivery {

// The last command sent to the server and the last line it answered, kept so a failure
// can be told in the server's own words. A password or login token is never kept.
struct Dialogue {
  std::string command;
  std::string reply;
  bool stored = false;  // a file's transfer began (SFTP: may have begun)
  void clear() { command.clear(), reply.clear(), stored = false; }
  // "STOR DF1.012.part: 553 Could not create file."; empty when the server said nothing.
  std::string text() const;
};

// Watches the dialogue of `easy` (set on the handle as its debug function).
void watchDialogue(const CurlLibrary& curl, CURL* easy, Dialogue& dialogue);

// Runs `easy` on `multi` to its end. Between looks at the sockets it lets the caller's
// window process its events; it gives up when the watch's deadline passes (TimedOut) or
// its stop check says so (Stopped), leaving the connection unusable. `cut` is None when
// the transfer ran to its end.
CURLcode runTransfer(const CurlLibrary& curl, CURLM* multi, CURL* easy, const DeliveryWatch& watch,
                     DeliveryFailure& cut);

// The kind of failure a libcurl result means for the delivery.
DeliveryFailure failureOf(CURLcode code, long reply);

}  // namespace vz::delivery
