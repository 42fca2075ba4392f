#pragma once

#include <curl/curl.h>

#include <cstdio>

#include "delivery/CurlLibrary.h"
#include "platform/TransferControl.h"

namespace vz {

// The transfer control over libcurl's FTP, driven through the multi interface so the
// transfer advances whenever StillExecuting is asked. Explicit FTPS whenever the server
// offers it, plain FTP otherwise; a password goes only over TLS, except to this machine.
// Port 990 means implicit FTPS. Commands reuse one connection until "CLOSE". A PUT ends
// in state 12 only when the server confirmed the transfer of every byte.
class CurlTransferControl : public TransferControl {
 public:
  CurlTransferControl() = default;
  ~CurlTransferControl() override;
  CurlTransferControl(const CurlTransferControl&) = delete;
  CurlTransferControl& operator=(const CurlTransferControl&) = delete;

  // An extra CA bundle for servers with a private certificate; empty: the system's.
  std::string caFile;

  bool Execute(const std::string& command, std::string& failure) override;
  bool StillExecuting() override;
  std::string GetChunk(size_t size) override;
  void Cancel() override;
  std::string ResponseInfo() const override { return m_info; }

 private:
  bool startPut(const std::string& local, const std::string& remote, std::string& failure);
  bool notStarted(std::string& failure);
  void finish(CURLcode result);
  void release();
  void closeConnection();
  void raise(int state);

  const CurlLibrary* m_curl = nullptr;  // loaded by the first transfer
  CURLM* m_multi = nullptr;
  CURL* m_easy = nullptr;
  std::FILE* m_file = nullptr;
  bool m_running = false;
  bool m_attached = false;
  int m_earlyState = 0;   // a command that failed before reaching the server ends in this state
  curl_off_t m_size = 0;  // of the file being sent
  std::string m_host;
  bool m_tlsRequired = false;
  std::string m_url;
  std::string m_response;
  size_t m_chunkPos = 0;
  std::string m_info;
  char m_errbuf[CURL_ERROR_SIZE] = {0};
};

}  // namespace vz
