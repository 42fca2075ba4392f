/*
 * Sends one Mail through libcurl's SMTP and reports the outcome as a DeliveryResult rather than
 * through callbacks. It checks addresses, composes the message, and sets up an easy handle, a
 * multi handle and an envelope recipient list. The transfer itself runs in runTransfer, which
 * obeys the stop callback and deadline in watch. Every failure goes through failed, which scrubs
 * the password from the reason; a success carries the size of the composed message.
 */
#include "delivery/CurlMailer.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>

#include "delivery/CurlLibrary.h"
#include "delivery/CurlTransfer.h"
#include "delivery/DeliveryText.h"
#include "delivery/LoginSecurity.h"

namespace vz {

namespace {

struct Upload {
  const std::string* data;
  size_t pos = 0;
};

size_t readUpload(char* buffer, size_t size, size_t count, void* userp) {
  auto* up = static_cast<Upload*>(userp);
  const size_t n = std::min(size * count, up->data->size() - up->pos);
  std::memcpy(buffer, up->data->data() + up->pos, n);
  up->pos += n;
  return n;
}

struct EasyDeleter {
  const CurlLibrary* curl;
  void operator()(CURL* h) const { curl->easy_cleanup(h); }
};
struct MultiDeleter {
  const CurlLibrary* curl;
  void operator()(CURLM* h) const { curl->multi_cleanup(h); }
};
struct ListDeleter {
  const CurlLibrary* curl;
  void operator()(curl_slist* l) const { curl->slist_free_all(l); }
};

// Builds a failing result; the reason has the secret scrubbed out so no password reaches logs or
// callers.
DeliveryResult failed(DeliveryFailure failure, int code, const std::string& reason,
                      const std::string& secret) {
  DeliveryResult r;
  r.failure = failure;
  r.code = code;
  r.reason = delivery::scrubSecret(reason, secret);
  return r;
}

}  // namespace

DeliveryResult CurlMailer::send(const Mail& mail) {
  const std::string& secret = mail.password;
  std::string host;
  int port = 25;
  if (!delivery::splitHostPort(mail.server, 25, host, port))
    return failed(DeliveryFailure::Unreachable, CURLE_URL_MALFORMAT,
                  "SMTP server \"" + mail.server + "\" is not a host name with an optional port", secret);
  delivery::MailFields fields;
  // Only the first address in from becomes the sender.
  const std::vector<std::string> senders = delivery::splitAddresses(mail.from);
  fields.from = senders.empty() ? "" : senders.front();
  fields.to = delivery::splitAddresses(mail.to);
  fields.cc = delivery::splitAddresses(mail.cc);
  fields.subject = mail.subject;
  fields.body = mail.body;
  if (fields.from.empty())
    return failed(DeliveryFailure::Other, CURLE_SEND_ERROR, "No sender address", secret);
  if (fields.to.empty())
    return failed(DeliveryFailure::Other, CURLE_SEND_ERROR, "No recipient address", secret);
  const std::string message =
      delivery::composeMail(fields, std::time(nullptr), delivery::newMessageId(fields.from));

  std::string error;
  const CurlLibrary* curl = curlLibrary(error);
  // A library load failure has no curl code, so the code is 0.
  if (!curl) return failed(DeliveryFailure::Other, 0, error, secret);
  std::unique_ptr<CURL, EasyDeleter> easy(curl->easy_init(), EasyDeleter{curl});
  std::unique_ptr<CURLM, MultiDeleter> multi(curl->multi_init(), MultiDeleter{curl});
  if (!easy || !multi)
    return failed(DeliveryFailure::Other, 0, "The mail library could not be started", secret);
  curl_slist* rawRecipients = nullptr;
  for (const auto& list : {fields.to, fields.cc})
    for (const auto& a : list) rawRecipients = curl->slist_append(rawRecipients, ("<" + a + ">").c_str());
  std::unique_ptr<curl_slist, ListDeleter> recipients(rawRecipients, ListDeleter{curl});

  // Port 465 speaks TLS from the first byte; every other port upgrades with STARTTLS
  // when the server offers it, and must offer it before a password goes out.
  const bool login = !mail.username.empty();
  const bool tlsRequired = login && delivery::loginNeedsTls(host, mail.password);
  const std::string url = std::string(port == 465 ? "smtps://" : "smtp://") + delivery::urlHost(host) + ":" +
                          std::to_string(port);
  const std::string from = "<" + fields.from + ">";
  // answerSeconds of zero or less falls back to 60 s. The same value limits the connect, each
  // server reply, and any stall.
  const long seconds = static_cast<long>(answerSeconds > 0 ? answerSeconds : 60);
  Upload upload{&message};
  char errbuf[CURL_ERROR_SIZE] = {0};
  CURL* h = easy.get();
  curl->easy_setopt(h, CURLOPT_URL, url.c_str());
  curl->easy_setopt(h, CURLOPT_MAIL_FROM, from.c_str());
  curl->easy_setopt(h, CURLOPT_MAIL_RCPT, recipients.get());
  curl->easy_setopt(h, CURLOPT_UPLOAD, 1L);
  curl->easy_setopt(h, CURLOPT_READFUNCTION, readUpload);
  curl->easy_setopt(h, CURLOPT_READDATA, &upload);
  curl->easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(message.size()));
  curl->easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(tlsRequired ? CURLUSESSL_ALL : CURLUSESSL_TRY));
  curl->easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf);
  curl->easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl->easy_setopt(h, CURLOPT_CONNECTTIMEOUT, seconds);
  curl->easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, seconds);
  // Together with LOW_SPEED_TIME, a transfer that moves less than 1 byte per second for that many
  // seconds is aborted. No overall TIMEOUT is set; the deadline in watch limits the whole run.
  curl->easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl->easy_setopt(h, CURLOPT_LOW_SPEED_TIME, seconds);
  if (!caFile.empty()) curl->easy_setopt(h, CURLOPT_CAINFO, caFile.c_str());
  if (login) {
    curl->easy_setopt(h, CURLOPT_USERNAME, mail.username.c_str());
    curl->easy_setopt(h, CURLOPT_PASSWORD, mail.password.c_str());
  }

  // runTransfer sets cut when the stop callback or the deadline ended the transfer, and that case
  // is reported ahead of result.
  DeliveryFailure cut = DeliveryFailure::None;
  const CURLcode result = delivery::runTransfer(*curl, multi.get(), h, watch, cut);
  if (cut != DeliveryFailure::None)
    return failed(cut, CURLE_OPERATION_TIMEDOUT,
                  cut == DeliveryFailure::Stopped ? "stopped" : "time for the mail is up", secret);
  if (result == CURLE_OK) {
    DeliveryResult ok;
    ok.ok = true;
    // The byte count is the full composed message, headers included.
    ok.bytes = message.size();
    return ok;
  }
  if (result == CURLE_USE_SSL_FAILED && tlsRequired)
    return failed(
        DeliveryFailure::Unreachable, result,
        "SMTP server " + mail.server + " offers no STARTTLS: the password is not sent without encryption",
        secret);
  long reply = 0;
  curl->easy_getinfo(h, CURLINFO_RESPONSE_CODE, &reply);
  // A server reply of 400 or more, such as 535, becomes the reported number; otherwise the
  // CURLcode does.
  const int number = reply >= 400 ? static_cast<int>(reply) : static_cast<int>(result);
  // failureOf sorts the outcome: CURLE_LOGIN_DENIED, or a reply of 530 or 535 under an unlisted
  // code, counts as Login; connection and TLS codes count as Unreachable; other codes count as
  // File.
  return failed(delivery::failureOf(result, reply), number,
                errbuf[0] ? std::string(errbuf) : std::string(curl->easy_strerror(result)), secret);
}

}  // namespace vz
