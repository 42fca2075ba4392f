#pragma once

#include <string>

#include "platform/Delivery.h"

namespace vz {

// Where one file goes. `address` is the location's upload address: "host[:port][/folder]"
// (FTP, FTPS when the server offers it, implicit FTPS on port 990), or the same with
// "ftp://", "ftps://" or "sftp://" in front.
struct UploadTarget {
  std::string address;
  std::string name;  // the file's name in the folder
  std::string user;
  std::string password;
  std::string keyFile;  // SFTP: a private key to log in with; empty: the password
};

// Sends files to a server. Files of one location share a connection until close().
class Uploader {
 public:
  virtual ~Uploader() = default;

  DeliveryWatch watch;
  // The SSH host keys this program trusts (OpenSSH's known_hosts format).
  std::string knownHostsFile;
  // How long the server may keep silent before a transfer counts as timed out.
  double answerSeconds = 60;
  // How long the files of one location may take together.
  double locationSeconds = 300;

  // Sends the file under a temporary name and gives it its real name only once the server
  // confirmed every byte; on failure the temporary file is removed where the server allows.
  virtual DeliveryResult upload(const std::string& localFile, const UploadTarget& target) = 0;

  // Ends the connection of the files sent so far.
  virtual void close() = 0;

 protected:
  Uploader() = default;
  Uploader(const Uploader&) = default;
  Uploader& operator=(const Uploader&) = default;
};

}  // namespace vz
