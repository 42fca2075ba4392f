#include "delivery/CurlUploader.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <memory>
#include <system_error>

#include "delivery/DeliveryText.h"
#include "delivery/HostKey.h"
#include "delivery/LoginSecurity.h"
#include "delivery/UploadAddress.h"

namespace vz {

using delivery::UploadProtocol;

struct CurlUploader::Request {
  delivery::UploadAddress address;
  const UploadTarget& target;
  std::string base;  // the server's URL up to the login folder
  std::string temporary;
  std::string final;
  bool tlsRequired = false;
  std::FILE* file = nullptr;
  curl_off_t size = 0;
};

namespace {

constexpr const char* kTemporarySuffix = ".part";

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

struct ListDeleter {
  const CurlLibrary* curl;
  void operator()(curl_slist* l) const { curl->slist_free_all(l); }
};
using List = std::unique_ptr<curl_slist, ListDeleter>;

List makeList(const CurlLibrary& curl, std::initializer_list<std::string> lines) {
  curl_slist* list = nullptr;
  for (const std::string& line : lines) list = curl.slist_append(list, line.c_str());
  return List(list, ListDeleter{&curl});
}

// Trusts a host key only when the known-hosts file holds it; otherwise notes what the
// server showed, so the operator can compare it before adding it.
int checkHostKey(CURL*, const curl_khkey*, const curl_khkey* found, curl_khmatch match, void* userp) {
  if (match == CURLKHMATCH_OK) return CURLKHSTAT_FINE;
  auto* fingerprint = static_cast<std::string*>(userp);
  // libcurl hands the key over as base64 text (len 0) or as its bytes.
  std::string blob;
  if (found && found->key)
    blob = found->len == 0 ? delivery::fromBase64(found->key) : std::string(found->key, found->len);
  *fingerprint = blob.empty() ? std::string("(unknown)") : delivery::hostKeyFingerprint(blob);
  if (match == CURLKHMATCH_MISMATCH) *fingerprint += " (CHANGED)";
  return CURLKHSTAT_REJECT;
}

// A path as SFTP commands take it: relative to the login folder ("/~/" is only understood
// outside quotes, so a folder with a blank cannot take part).
std::string sftpPath(const std::string& path) {
  return "/~/" + path;
}

std::string base(const delivery::UploadAddress& a) {
  const std::string hostPort = delivery::urlHost(a.host) + ":" + std::to_string(a.port);
  switch (a.protocol) {
    case UploadProtocol::Sftp:
      return "sftp://" + hostPort + "/~/";
    case UploadProtocol::ImplicitFtps:
      return "ftps://" + hostPort + "/";
    case UploadProtocol::Ftp:
      break;
  }
  return "ftp://" + hostPort + "/";
}

std::string connectionOf(const CurlUploader::Request& r) {
  return r.base + "\n" + r.target.user + "\n" + r.target.password + "\n" + r.target.keyFile;
}

// The server turned TLS 1.2 down: it may take TLS 1.3.
bool refusedTls12(const DeliveryResult& r) {
  return r.code == CURLE_SSL_CONNECT_ERROR && r.reason.find("protocol version") != std::string::npos;
}

DeliveryResult failed(DeliveryFailure failure, const std::string& reason, int code = 0) {
  DeliveryResult r;
  r.failure = failure;
  r.reason = reason;
  r.code = code;
  return r;
}

}  // namespace

CurlUploader::~CurlUploader() {
  close();
}

void CurlUploader::close() {
  if (m_easy) m_curl->easy_cleanup(m_easy);
  if (m_multi) m_curl->multi_cleanup(m_multi);
  m_easy = nullptr;
  m_multi = nullptr;
  m_connection.clear();
}

// A different server or login must not ride on the connection of the last one.
bool CurlUploader::ready(const std::string& connection, std::string& error) {
  if (!m_curl) m_curl = curlLibrary(error);
  if (!m_curl) return false;
  if (connection != m_connection) close();
  if (!m_multi) m_multi = m_curl->multi_init();
  if (!m_easy) m_easy = m_curl->easy_init();
  if (!m_multi || !m_easy) {
    error = "The transfer library could not be started";
    return false;
  }
  m_connection = connection;
  return true;
}

DeliveryResult CurlUploader::upload(const std::string& localFile, const UploadTarget& target) {
  Request request{.target = target};
  std::string error;
  if (!delivery::parseUploadAddress(target.address, request.address, error))
    return failed(DeliveryFailure::Unreachable, error);
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(localFile.c_str(), "rb"));
  if (!file)
    return failed(DeliveryFailure::File,
                  "Cannot read " + localFile + ": " + std::generic_category().message(errno));
  std::fseek(file.get(), 0, SEEK_END);
  request.size = std::max(0L, std::ftell(file.get()));
  std::fseek(file.get(), 0, SEEK_SET);
  request.file = file.get();
  request.base = base(request.address);
  request.final = request.address.folder + target.name;
  request.temporary = request.final + kTemporarySuffix;
  request.tlsRequired = request.address.protocol == UploadProtocol::Ftp &&
                        delivery::loginNeedsTls(request.address.host, target.password);
  if (!ready(connectionOf(request), error)) return failed(DeliveryFailure::Other, error);

  DeliveryResult result = send(request);
  if (refusedTls12(result) && m_tls13For != connectionOf(request)) {
    // A server that speaks only TLS 1.3 gets it; the rest keep TLS 1.2 (see setCommon).
    m_tls13For = connectionOf(request);
    close();
    if (!ready(connectionOf(request), error)) return failed(DeliveryFailure::Other, error);
    result = send(request);
  }
  // Under TLS 1.3 libcurl keeps the session of the last data connection, not the control
  // connection's, and offers that on the next one: a server that wants the control
  // connection's session resumed refuses the second file. One file per login is what works.
  if (result.ok && m_tls13For == connectionOf(request)) close();
  // SFTP tells no commands: its temporary file may be there whenever a file failed.
  const bool begun = m_dialogue.stored || request.address.protocol == UploadProtocol::Sftp;
  if (!result.ok && !result.endsDelivery() && begun) {
    // The connection of a failed file is in a state nobody knows: the clean-up gets a
    // fresh one, and so does the next file.
    close();
    removeTemporary(request);
    close();
  } else if (!result.ok) {
    // A file that failed before its transfer began left nothing behind; a connection
    // that failed is not used again.
    close();
  }
  return result;
}

void CurlUploader::setCommon(const Request& request) {
  CURL* h = m_easy;
  const CurlLibrary& curl = *m_curl;
  const UploadTarget& target = request.target;
  const long seconds = static_cast<long>(answerSeconds > 0 ? answerSeconds : 60);
  curl.easy_reset(h);
  m_errbuf[0] = 0;
  m_dialogue.clear();
  m_hostKey.clear();
  if (!target.user.empty()) {
    curl.easy_setopt(h, CURLOPT_USERNAME, target.user.c_str());
    curl.easy_setopt(h, CURLOPT_PASSWORD, target.password.c_str());
  }
  curl.easy_setopt(h, CURLOPT_ERRORBUFFER, m_errbuf);
  curl.easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl.easy_setopt(h, CURLOPT_CONNECTTIMEOUT, seconds);
  curl.easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, seconds);
  curl.easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl.easy_setopt(h, CURLOPT_LOW_SPEED_TIME, seconds);
  delivery::watchDialogue(curl, h, m_dialogue);
  if (request.address.protocol == UploadProtocol::Sftp) {
    curl.easy_setopt(h, CURLOPT_SSH_KNOWNHOSTS, knownHostsFile.c_str());
    curl.easy_setopt(h, CURLOPT_SSH_KEYFUNCTION, checkHostKey);
    curl.easy_setopt(h, CURLOPT_SSH_KEYDATA, &m_hostKey);
    long auth = CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD;
    if (!target.keyFile.empty()) {
      auth = CURLSSH_AUTH_PUBLICKEY;
      curl.easy_setopt(h, CURLOPT_SSH_PRIVATE_KEYFILE, target.keyFile.c_str());
      curl.easy_setopt(h, CURLOPT_KEYPASSWD, target.password.c_str());
    }
    curl.easy_setopt(h, CURLOPT_SSH_AUTH_TYPES, auth);
    return;
  }
  curl.easy_setopt(h, CURLOPT_USE_SSL,
                   static_cast<long>(request.tlsRequired ? CURLUSESSL_ALL : CURLUSESSL_TRY));
  curl.easy_setopt(h, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
  // Servers such as vsftpd accept a data connection only when it resumes the control
  // connection's TLS session. Under TLS 1.3 the session tickets come late and libcurl
  // now and then offers a stale one: the data is refused and the file stays empty.
  // TLS 1.2 with the session cache resumes every time.
  // The highest version goes in the upper 16 bits (CURL_SSLVERSION_MAX_TLSv1_2, spelled out:
  // the macro shifts an enum value beyond the enum's range).
  // A server that allows nothing but TLS 1.3 is spoken to in 1.3 (upload() finds out).
  const long tls12 = CURL_SSLVERSION_TLSv1_2;
  const long tls13 = CURL_SSLVERSION_TLSv1_3;
  const bool only13 = m_tls13For == connectionOf(request);
  curl.easy_setopt(h, CURLOPT_SSLVERSION, only13 ? tls13 | (tls13 << 16) : tls12 | (tls12 << 16));
  curl.easy_setopt(h, CURLOPT_SSL_SESSIONID_CACHE, 1L);
  if (!caFile.empty()) curl.easy_setopt(h, CURLOPT_CAINFO, caFile.c_str());
}

DeliveryResult CurlUploader::send(const Request& request) {
  const CurlLibrary& curl = *m_curl;
  CURL* h = m_easy;
  setCommon(request);
  const bool sftp = request.address.protocol == UploadProtocol::Sftp;
  const std::string url = request.base + escapeUrlPath(curl, request.temporary);
  // The file takes its real name only after the server confirmed every byte: a file cut
  // short never lies in the folder under a name the next system takes as whole.
  const List rename =
      sftp
          ? makeList(curl, {"*rm " + sftpPath(request.final),
                            "rename " + sftpPath(request.temporary) + " " + sftpPath(request.final)})
          : makeList(curl, {"RNFR " + request.target.name + kTemporarySuffix, "RNTO " + request.target.name});
  curl.easy_setopt(h, CURLOPT_URL, url.c_str());
  curl.easy_setopt(h, CURLOPT_UPLOAD, 1L);
  curl.easy_setopt(h, CURLOPT_READDATA, request.file);
  curl.easy_setopt(h, CURLOPT_INFILESIZE_LARGE, request.size);
  curl.easy_setopt(h, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_RETRY));
  curl.easy_setopt(h, CURLOPT_POSTQUOTE, rename.get());

  DeliveryFailure cut = DeliveryFailure::None;
  const CURLcode code = delivery::runTransfer(curl, m_multi, h, watch, cut);
  curl_off_t sent = 0;
  curl.easy_getinfo(h, CURLINFO_SIZE_UPLOAD_T, &sent);
  long reply = 0;
  curl.easy_getinfo(h, CURLINFO_RESPONSE_CODE, &reply);
  DeliveryResult result;
  if (cut != DeliveryFailure::None) {
    const std::string what = cut == DeliveryFailure::Stopped ? "stopped" : "time for the upload is up";
    const std::string during = m_dialogue.command.empty() ? "" : " during " + m_dialogue.command;
    return failed(cut, what + during);
  }
  if (code == CURLE_OK && sent == request.size) {
    result.ok = true;
    result.bytes = static_cast<uint64_t>(sent);
    return result;
  }
  if (code == CURLE_OK)
    return failed(DeliveryFailure::File, "The server confirmed " + std::to_string(sent) + " of " +
                                             std::to_string(request.size) + " bytes");
  result = failed(delivery::failureOf(code, reply), describe(code, reply, request),
                  reply >= 400 ? static_cast<int>(reply) : static_cast<int>(code));
  return result;
}

std::string CurlUploader::describe(CURLcode code, long reply, const Request& request) const {
  if (code == CURLE_USE_SSL_FAILED && request.tlsRequired)
    return "FTP server " + request.address.host +
           " offers no TLS: the password is not sent without encryption";
  if (code == CURLE_OPERATION_TIMEDOUT) {
    const std::string to = m_dialogue.command.empty() ? "" : " to " + m_dialogue.command;
    return "no answer within " + std::to_string(static_cast<long>(answerSeconds)) + " seconds" + to;
  }
  if (!m_hostKey.empty()) return "the server's host key " + m_hostKey + " is not in " + knownHostsFile;
  std::string text = m_errbuf[0] ? std::string(m_errbuf) : std::string(m_curl->easy_strerror(code));
  const std::string said = m_dialogue.text();
  // The server's own refusal says more than the library's summary of it.
  if (reply >= 400 && !said.empty()) text = said;
  return delivery::scrubSecret(text, request.target.password);
}

void CurlUploader::removeTemporary(const Request& request) {
  std::string error;
  if (!ready(connectionOf(request), error)) return;
  setCommon(request);
  const bool sftp = request.address.protocol == UploadProtocol::Sftp;
  const List remove =
      makeList(*m_curl, {sftp ? "rm " + sftpPath(request.temporary) : "DELE " + request.temporary});
  m_curl->easy_setopt(m_easy, CURLOPT_URL, request.base.c_str());
  m_curl->easy_setopt(m_easy, CURLOPT_NOBODY, 1L);
  m_curl->easy_setopt(m_easy, CURLOPT_QUOTE, remove.get());
  DeliveryFailure cut = DeliveryFailure::None;
  delivery::runTransfer(*m_curl, m_multi, m_easy, watch, cut);
}

}  // namespace vz
