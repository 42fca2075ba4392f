/*
 * Runs one FTP upload at a time through libcurl's multi interface, advancing only when the caller
 * polls. Execute parses the command and either drops the connection or hands a PUT to startPut.
 * startPut sets up the kept easy handle and attaches it to the multi handle. StillExecuting then
 * drives the transfer until libcurl reports it done, and finish turns the result into ResponseInfo
 * text and a state sent through onStateChanged. Failures found before any contact wait in
 * m_earlyState and come out on the next poll.
 */
#include "delivery/CurlTransferControl.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "base/Ascii.h"
#include "delivery/CurlLibrary.h"
#include "delivery/DeliveryText.h"
#include "delivery/LoginSecurity.h"

namespace vz {

namespace {

// Write callback: appends each byte the server sends to the std::string given as WRITEDATA and
// returns the full count, since returning less makes libcurl abort the transfer.
size_t keepResponse(char* data, size_t size, size_t count, void* userp) {
  static_cast<std::string*>(userp)->append(data, size * count);
  return size * count;
}

}  // namespace

// Cancel runs first so a running transfer is detached and its file closed before closeConnection
// frees the handles.
CurlTransferControl::~CurlTransferControl() {
  Cancel();
  closeConnection();
}

void CurlTransferControl::raise(int state) {
  if (onStateChanged) onStateChanged(state);
}

// Only "CLOSE" alone and "PUT local remote" are accepted, told apart by word count; the verb is
// upper-cased first, so any case matches. False means refused outright; true for a PUT means the
// outcome arrives through StillExecuting.
bool CurlTransferControl::Execute(const std::string& command, std::string& failure) {
  if (m_running) {
    failure = "Still executing last request";
    return false;
  }
  const std::vector<std::string> parts = delivery::splitCommand(command);
  const std::string verb = parts.empty() ? std::string() : upperLocale(parts.front());
  if (verb == "CLOSE" && parts.size() == 1) {
    closeConnection();
    return true;
  }
  if (verb == "PUT" && parts.size() == 3) {
    return startPut(parts[1], parts[2], failure);
  }
  failure = "Unknown transfer command: " + (parts.empty() ? std::string() : parts.front());
  return false;
}

bool CurlTransferControl::startPut(const std::string& local, const std::string& remote,
                                   std::string& failure) {
  // m_running is set before any check, so even a failure found here is reported through polling
  // rather than as a refused command.
  m_response.clear();
  m_chunkPos = 0;
  m_info.clear();
  m_errbuf[0] = 0;
  m_earlyState = 0;
  m_running = true;

  std::string host;
  int port = RemotePort;
  // A non-FTP protocol or an address such as "host:" or "host:70000" stops here; the call still
  // returns true, and kStateError follows on the next StillExecuting.
  if (Protocol != kProtocolFtp || !delivery::splitHostPort(URL, RemotePort, host, port)) {
    m_info = "FTP address \"" + URL + "\" is not a host name with an optional port";
    m_earlyState = kStateError;
    return true;
  }
  m_file = std::fopen(local.c_str(), "rb");
  if (!m_file) {
    m_info = "Cannot read " + local + ": " + std::generic_category().message(errno);
    m_earlyState = kStateError;
    return true;
  }
  std::fseek(m_file, 0, SEEK_END);
  const long size = std::ftell(m_file);
  std::fseek(m_file, 0, SEEK_SET);
  // A failed ftell gives -1, which is taken as 0 bytes, so INFILESIZE is then set to 0.
  m_size = size < 0 ? 0 : size;
  m_host = host;
  m_tlsRequired = delivery::loginNeedsTls(host, Password);

  // The library is loaded once and kept; if loading fails, curlLibrary fills in failure and the
  // command is refused.
  if (!m_curl) m_curl = curlLibrary(failure);
  if (!m_curl) {
    release();
    return false;
  }
  if (!m_multi) m_multi = m_curl->multi_init();
  if (!m_easy) m_easy = m_curl->easy_init();
  if (!m_multi || !m_easy) return notStarted(failure);
  // A different server or login must not ride on the connection of the last one.
  // Port 990 speaks TLS from the first byte.
  const std::string base = std::string(port == 990 ? "ftps://" : "ftp://") + delivery::urlHost(host) + ":" +
                           std::to_string(port) + "/";
  if (base != m_url && !m_url.empty()) {
    closeConnection();
    m_multi = m_curl->multi_init();
    m_easy = m_curl->easy_init();
    if (!m_multi || !m_easy) return notStarted(failure);
  }
  m_url = base;
  const std::string url = base + delivery::encodeUrlPath(remote);
  // A RequestTimeout of 0 or less becomes 60 seconds. That value bounds the connect, each server
  // answer, and a stretch below 1 byte per second.
  const long timeout = RequestTimeout > 0 ? RequestTimeout : 60;

  CURL* h = m_easy;
  // easy_reset clears the last PUT's options but keeps the handle's live connection and TLS
  // session cache for reuse.
  m_curl->easy_reset(h);
  m_curl->easy_setopt(h, CURLOPT_URL, url.c_str());
  if (!UserName.empty()) {
    m_curl->easy_setopt(h, CURLOPT_USERNAME, UserName.c_str());
    m_curl->easy_setopt(h, CURLOPT_PASSWORD, Password.c_str());
  }
  m_curl->easy_setopt(h, CURLOPT_UPLOAD, 1L);
  m_curl->easy_setopt(h, CURLOPT_READDATA, m_file);
  m_curl->easy_setopt(h, CURLOPT_INFILESIZE_LARGE, m_size);
  m_curl->easy_setopt(h, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_RETRY));
  m_curl->easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(m_tlsRequired ? CURLUSESSL_ALL : CURLUSESSL_TRY));
  m_curl->easy_setopt(h, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
  // Servers such as vsftpd accept a data connection only when it resumes the control
  // connection's TLS session. Under TLS 1.3 the session tickets come late and libcurl
  // now and then offers a stale one: the data is refused and the file stays empty.
  // TLS 1.2 with the session cache resumes every time.
  // The highest version goes in the upper 16 bits (CURL_SSLVERSION_MAX_TLSv1_2, spelled out:
  // the macro shifts an enum value beyond the enum's range).
  const long tls12 = CURL_SSLVERSION_TLSv1_2;
  const long tls12Only = tls12 | (tls12 << 16);
  m_curl->easy_setopt(h, CURLOPT_SSLVERSION, tls12Only);
  m_curl->easy_setopt(h, CURLOPT_SSL_SESSIONID_CACHE, 1L);
  m_curl->easy_setopt(h, CURLOPT_WRITEFUNCTION, keepResponse);
  m_curl->easy_setopt(h, CURLOPT_WRITEDATA, &m_response);
  // libcurl writes its detailed failure text here; finish prefers it to easy_strerror, which is
  // why it was emptied at the start.
  m_curl->easy_setopt(h, CURLOPT_ERRORBUFFER, m_errbuf);
  m_curl->easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  m_curl->easy_setopt(h, CURLOPT_CONNECTTIMEOUT, timeout);
  m_curl->easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeout);
  m_curl->easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  m_curl->easy_setopt(h, CURLOPT_LOW_SPEED_TIME, timeout);
  if (!caFile.empty()) m_curl->easy_setopt(h, CURLOPT_CAINFO, caFile.c_str());

  // m_attached tells release to detach the handle. The first multi_perform starts connecting at
  // once rather than on the first poll.
  if (m_curl->multi_add_handle(m_multi, h) != CURLM_OK) return notStarted(failure);
  m_attached = true;
  int running = 0;
  m_curl->multi_perform(m_multi, &running);
  return true;
}

// Each poll runs at most two rounds of perform and message reading, with one wait of up to 10 ms
// between them. It returns false once finish or an early state has raised the outcome.
bool CurlTransferControl::StillExecuting() {
  if (!m_running) return false;
  if (m_earlyState) {
    const int state = m_earlyState;
    release();
    raise(state);
    return false;
  }
  for (int round = 0; round < 2; ++round) {
    int running = 0;
    if (m_curl->multi_perform(m_multi, &running) != CURLM_OK) {
      finish(CURLE_SEND_ERROR);
      return false;
    }
    int left = 0;
    while (CURLMsg* msg = m_curl->multi_info_read(m_multi, &left)) {
      // Only m_easy is ever added to m_multi, so a DONE message belongs to this transfer.
      if (msg->msg == CURLMSG_DONE) {
        finish(msg->data.result);
        return false;
      }
    }
    // Give the sockets a moment so a caller polling in a tight loop does not spin.
    if (round == 0) m_curl->multi_poll(m_multi, nullptr, 0, 10, nullptr);
  }
  return true;
}

void CurlTransferControl::finish(CURLcode result) {
  curl_off_t sent = 0;
  m_curl->easy_getinfo(m_easy, CURLINFO_SIZE_UPLOAD_T, &sent);
  // When TLS is required and the server refused it, the message says the password was withheld.
  if (result == CURLE_USE_SSL_FAILED && m_tlsRequired) {
    m_info = "FTP server " + m_host + " offers no TLS: the password is not sent without encryption";
  } else if (result == CURLE_OK && sent != m_size) {
    // Only a server that took every byte has the file.
    m_info = "The server confirmed " + std::to_string(sent) + " of " + std::to_string(m_size) + " bytes";
    // Example: libcurl reports success, but only 4096 of 10000 bytes were counted; the result
    // becomes CURLE_PARTIAL_FILE and the state kStateError.
    result = CURLE_PARTIAL_FILE;
  } else if (result != CURLE_OK) {
    long reply = 0;
    m_curl->easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &reply);
    // Replies of 400 and above are server refusals worth showing. The password is masked in case
    // the text repeats it.
    std::string text = m_errbuf[0] ? std::string(m_errbuf) : std::string(m_curl->easy_strerror(result));
    if (reply >= 400) text += " (" + std::to_string(reply) + ")";
    m_info = delivery::scrubSecret(text, Password);
  }
  // release comes before raise, so a listener that issues the next command already finds m_running
  // false.
  release();
  raise(result == CURLE_OK ? kStateResponseCompleted : kStateError);
}

bool CurlTransferControl::notStarted(std::string& failure) {
  release();
  failure = "The transfer library could not be started";
  return false;
}

// Detaches the handle and closes the file but keeps both handles and m_url, so the next PUT to the
// same base reuses the connection.
void CurlTransferControl::release() {
  if (m_attached) {
    m_curl->multi_remove_handle(m_multi, m_easy);
    m_attached = false;
  }
  if (m_file) {
    std::fclose(m_file);
    m_file = nullptr;
  }
  m_running = false;
  m_earlyState = 0;
}

void CurlTransferControl::Cancel() {
  if (!m_running) return;
  // Read before release clears it: only a transfer that reached libcurl leaves a connection to
  // drop. Cancel raises no state.
  const bool wasAttached = m_attached;
  release();
  // An abandoned transfer leaves its connection in an unknown state.
  if (wasAttached) closeConnection();
}

void CurlTransferControl::closeConnection() {
  release();
  if (m_easy) m_curl->easy_cleanup(m_easy);
  if (m_multi) m_curl->multi_cleanup(m_multi);
  m_easy = nullptr;
  m_multi = nullptr;
  // With m_url empty, startPut's next call keeps the new handles as they are.
  m_url.clear();
}

// Hands out the response in order: up to size bytes after those already given, and an empty string
// once all is read. The next PUT resets both.
std::string CurlTransferControl::GetChunk(size_t size) {
  const size_t n = std::min(size, m_response.size() - m_chunkPos);
  std::string piece = m_response.substr(m_chunkPos, n);
  m_chunkPos += n;
  return piece;
}

}  // namespace vz
