/*
 * Sends one mail through libcurl's SMTP as a MailControl. It checks the server, sender and
 * recipients, composes the message, then drives an easy handle through a multi handle so the
 * caller's idle callback runs between polls. Problems with the mail itself go through raise, which
 * scrubs the password before calling onError, and Send still returns true. It returns false with
 * failure only when busy, or when libcurl cannot be loaded or started. m_busy is set only while
 * the transfer runs.
 */
#include "delivery/CurlMailControl.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>

#include "delivery/CurlLibrary.h"
#include "delivery/DeliveryText.h"
#include "delivery/LoginSecurity.h"

namespace vz {

namespace {

// Read position in the composed message that libcurl pulls through readUpload.
struct Upload {
  const std::string* data;
  size_t pos = 0;
};

// Copies at most size*count bytes from the current position and advances it. It returns 0 once the
// whole message has gone, which ends the upload.
size_t readUpload(char* buffer, size_t size, size_t count, void* userp) {
  auto* up = static_cast<Upload*>(userp);
  const size_t n = std::min(size * count, up->data->size() - up->pos);
  std::memcpy(buffer, up->data->data() + up->pos, n);
  up->pos += n;
  return n;
}

// These deleters let unique_ptr free libcurl objects through the loaded table, since no libcurl
// symbol is linked directly.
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

}  // namespace

// onError is optional, and the text has the password scrubbed from it before it is passed on.
void CurlMailControl::raise(int number, const std::string& text) {
  if (onError) onError(number, delivery::scrubSecret(text, password));
}

bool CurlMailControl::Send(const std::function<void()>& idle, std::string& failure) {
  if (m_busy) {
    failure = "The mail control is still busy with a mail";
    return false;
  }

  std::string host;
  int port = 25;
  // Port stays 25 when the server text names none.
  if (!delivery::splitHostPort(server, 25, host, port)) {
    raise(CURLE_URL_MALFORMAT, "SMTP server \"" + server + "\" is not a host name with an optional port");
    return true;
  }
  delivery::MailFields fields;
  // Only the first address in mailfrom becomes the sender.
  fields.from = delivery::splitAddresses(mailfrom).empty() ? "" : delivery::splitAddresses(mailfrom).front();
  fields.to = delivery::splitAddresses(sendto);
  fields.cc = delivery::splitAddresses(cc);
  fields.subject = messagesubject;
  fields.body = messagetext;
  if (fields.from.empty()) {
    raise(CURLE_SEND_ERROR, "No sender address");
    return true;
  }
  if (fields.to.empty()) {
    raise(CURLE_SEND_ERROR, "No recipient address");
    return true;
  }
  const std::string message =
      delivery::composeMail(fields, std::time(nullptr), delivery::newMessageId(fields.from));

  const CurlLibrary* curl = curlLibrary(failure);
  if (!curl) return false;
  std::unique_ptr<CURL, EasyDeleter> easy(curl->easy_init(), EasyDeleter{curl});
  std::unique_ptr<CURLM, MultiDeleter> multi(curl->multi_init(), MultiDeleter{curl});
  if (!easy || !multi) {
    failure = "The mail library could not be started";
    return false;
  }
  curl_slist* rawRecipients = nullptr;
  // Every To and Cc address goes into the envelope recipient list inside angle brackets, so Cc
  // recipients receive the mail as well.
  for (const auto& list : {fields.to, fields.cc})
    for (const auto& a : list) rawRecipients = curl->slist_append(rawRecipients, ("<" + a + ">").c_str());
  std::unique_ptr<curl_slist, ListDeleter> recipients(rawRecipients, ListDeleter{curl});

  // Port 465 speaks TLS from the first byte; every other port upgrades with STARTTLS
  // when the server offers it, and must offer it before a password goes out.
  const bool login = !username.empty();
  // TLS becomes mandatory only when a login is sent and loginNeedsTls says this host needs it for
  // this password.
  const bool tlsRequired = login && delivery::loginNeedsTls(host, password);
  const std::string url = std::string(port == 465 ? "smtps://" : "smtp://") + delivery::urlHost(host) + ":" +
                          std::to_string(port);
  const std::string from = "<" + fields.from + ">";
  Upload upload{&message};
  // Zeroed so that errbuf[0] shows whether libcurl wrote a detailed message.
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
  // NOSIGNAL keeps libcurl from using signals for its timeouts.
  curl->easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl->easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 30L);
  curl->easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, 60L);
  // The whole transfer is limited to 300 s; the connect gets 30 s and each server reply 60 s.
  curl->easy_setopt(h, CURLOPT_TIMEOUT, 300L);
  if (!caFile.empty()) curl->easy_setopt(h, CURLOPT_CAINFO, caFile.c_str());
  if (login) {
    curl->easy_setopt(h, CURLOPT_USERNAME, username.c_str());
    curl->easy_setopt(h, CURLOPT_PASSWORD, password.c_str());
  }

  // While this is set, a Send reached again from idle is refused by the check at the top.
  m_busy = true;
  curl->multi_add_handle(multi.get(), h);
  int running = 1;
  CURLcode result = CURLE_OK;
  while (running) {
    if (curl->multi_perform(multi.get(), &running) != CURLM_OK) {
      result = CURLE_SEND_ERROR;
      break;
    }
    if (!running) break;
    // Waits up to 20 ms for socket activity, so idle runs roughly every 20 ms or sooner while the
    // transfer lasts.
    curl->multi_poll(multi.get(), nullptr, 0, 20, nullptr);
    if (idle) idle();
  }
  int left = 0;
  // Drains every queued message; the DONE message carries the transfer's result.
  while (CURLMsg* msg = curl->multi_info_read(multi.get(), &left))
    if (msg->msg == CURLMSG_DONE) result = msg->data.result;
  curl->multi_remove_handle(multi.get(), h);
  m_busy = false;

  // With tlsRequired set, USE_SSL_FAILED means the server offered no STARTTLS, so the message
  // explains why the login was held back.
  if (result == CURLE_USE_SSL_FAILED && tlsRequired) {
    raise(result,
          "SMTP server " + server + " offers no STARTTLS: the password is not sent without encryption");
  } else if (result != CURLE_OK) {
    long reply = 0;
    curl->easy_getinfo(h, CURLINFO_RESPONSE_CODE, &reply);
    // An SMTP reply of 400 or more, such as 550, is reported as that number; otherwise the
    // CURLcode is reported.
    const int number = reply >= 400 ? static_cast<int>(reply) : static_cast<int>(result);
    // Prefers libcurl's detailed text in errbuf and falls back to the generic text for the code.
    raise(number, errbuf[0] ? std::string(errbuf) : std::string(curl->easy_strerror(result)));
  }
  return true;
}

}  // namespace vz
