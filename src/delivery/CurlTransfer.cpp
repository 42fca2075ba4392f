/*
 * Runs a libcurl transfer step by step on a multi handle and can record the last command and
 * server reply for error texts. Each pass of runTransfer's loop performs work, reads finished
 * messages, checks the stop callback and the deadline, then polls for 20 ms and calls idle. On a
 * cut it shortens the timeouts before detaching the handle. watchDialogue routes libcurl's verbose
 * output to onDebug, which fills a Dialogue. failureOf sorts CURLcodes into DeliveryFailure kinds.
 */
#include "delivery/CurlTransfer.h"

#include <chrono>

#include "base/Ascii.h"

namespace vz::delivery {

namespace {

// Trailing CR and LF are dropped first, so a multi-line reply block gives only its final line, for
// example the "250 b" of "250-a" and "250 b".
std::string lastLine(const char* data, size_t size) {
  std::string text(data, size);
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
  const size_t end = text.find_last_of("\r\n");
  return end == std::string::npos ? text : text.substr(end + 1);
}

// A login's secret part never leaves this function.
std::string withoutSecret(const std::string& command) {
  const std::string verb = upperLocale(command.substr(0, command.find(' ')));
  const std::string upper = upperLocale(command);
  // PASS, and any AUTH line other than AUTH TLS or AUTH SSL, keeps only its verb, for example
  // "AUTH ****".
  if (verb == "PASS" || (verb == "AUTH" && upper != "AUTH TLS" && upper != "AUTH SSL")) return verb + " ****";
  return command;
}

int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* userp) {
  auto* dialogue = static_cast<Dialogue*>(userp);
  if (type == CURLINFO_HEADER_OUT) {
    dialogue->command = withoutSecret(lastLine(data, size));
    // stored records that an upload command went out, even if that command later failed.
    if (upperLocale(dialogue->command.substr(0, 5)) == "STOR ") dialogue->stored = true;
    // A new command clears the old reply so that text() never pairs it with the previous command's
    // answer.
    dialogue->reply.clear();
  } else if (type == CURLINFO_HEADER_IN) {
    const std::string line = lastLine(data, size);
    if (!line.empty()) dialogue->reply = line;
  }
  return 0;
}

}  // namespace

std::string Dialogue::text() const {
  if (reply.empty()) return {};
  return command.empty() ? reply : command + ": " + reply;
}

void watchDialogue(const CurlLibrary& curl, CURL* easy, Dialogue& dialogue) {
  curl.easy_setopt(easy, CURLOPT_DEBUGFUNCTION, onDebug);
  curl.easy_setopt(easy, CURLOPT_DEBUGDATA, &dialogue);
  curl.easy_setopt(easy, CURLOPT_VERBOSE, 1L);
}

CURLcode runTransfer(const CurlLibrary& curl, CURLM* multi, CURL* easy, const DeliveryWatch& watch,
                     DeliveryFailure& cut) {
  cut = DeliveryFailure::None;
  // If the handle cannot join the multi handle, the function returns before the loop, so there is
  // nothing to remove.
  if (curl.multi_add_handle(multi, easy) != CURLM_OK) return CURLE_FAILED_INIT;
  CURLcode result = CURLE_OK;
  bool done = false;
  while (!done) {
    int running = 0;
    if (curl.multi_perform(multi, &running) != CURLM_OK) {
      result = CURLE_SEND_ERROR;
      break;
    }
    int left = 0;
    while (CURLMsg* msg = curl.multi_info_read(multi, &left)) {
      if (msg->msg == CURLMSG_DONE) {
        result = msg->data.result;
        done = true;
      }
    }
    if (done) break;
    if (watch.stopped && watch.stopped()) {
      cut = DeliveryFailure::Stopped;
      break;
    }
    if (std::chrono::steady_clock::now() >= watch.deadline) {
      cut = DeliveryFailure::TimedOut;
      break;
    }
    curl.multi_poll(multi, nullptr, 0, 20, nullptr);
    if (watch.idle) watch.idle();
  }
  if (cut != DeliveryFailure::None) {
    // Leaving a connection says goodbye to the server (SMTP's QUIT) and waits for its
    // answer: a server that went silent gets no time for one.
    curl.easy_setopt(easy, CURLOPT_TIMEOUT_MS, 1L);
    curl.easy_setopt(easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, 1L);
    // A cut transfer always reports CURLE_ABORTED_BY_CALLBACK; callers read cut to learn why.
    result = CURLE_ABORTED_BY_CALLBACK;
  }
  curl.multi_remove_handle(multi, easy);
  return result;
}

DeliveryFailure failureOf(CURLcode code, long reply) {
  switch (code) {
    case CURLE_OK:
      return DeliveryFailure::None;
    case CURLE_LOGIN_DENIED:
      return DeliveryFailure::Login;
    case CURLE_OPERATION_TIMEDOUT:
      return DeliveryFailure::TimedOut;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_SSH:
      return DeliveryFailure::Unreachable;
    default:
      // For a code not listed above the reply decides: 530 or 535 means a refused login, anything
      // else a file problem.
      return reply == 530 || reply == 535 ? DeliveryFailure::Login : DeliveryFailure::File;
  }
}

}  // namespace vz::delivery
