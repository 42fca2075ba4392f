#pragma once

#include <curl/curl.h>

#include <string>

#include "delivery/CurlLibrary.h"
#include "delivery/CurlTransfer.h"
#include "platform/Uploader.h"

namespace vz {

// Uploads over libcurl: FTP with TLS whenever the server offers it (a password goes only
// over TLS, except to this machine), implicit FTPS, or SFTP with the server's host key
// checked against a known-hosts file. Files of one server share a connection until close().
class CurlUploader : public Uploader {
 public:
  CurlUploader() = default;
  ~CurlUploader() override;
  CurlUploader(const CurlUploader&) = delete;
  CurlUploader& operator=(const CurlUploader&) = delete;

  // An extra CA bundle for servers with a private certificate; empty: the system's.
  std::string caFile;

  DeliveryResult upload(const std::string& localFile, const UploadTarget& target) override;
  void close() override;

  struct Request;

 private:
  bool ready(const std::string& connection, std::string& error);
  void setCommon(const Request& request);
  DeliveryResult send(const Request& request);
  void removeTemporary(const Request& request);
  std::string describe(CURLcode code, long reply, const Request& request) const;

  const CurlLibrary* m_curl = nullptr;  // loaded by the first upload
  CURLM* m_multi = nullptr;
  CURL* m_easy = nullptr;
  std::string m_connection;  // server and login the open connection belongs to
  delivery::Dialogue m_dialogue;
  std::string m_tls13For;  // the server and login that take TLS 1.3 only
  std::string m_hostKey;   // fingerprint of an SSH host key this program does not trust
  char m_errbuf[CURL_ERROR_SIZE] = {0};
};

}  // namespace vz
