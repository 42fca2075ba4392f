#pragma once

#include <string>

namespace vz::delivery {

enum class UploadProtocol {
  Ftp,           // FTP, upgraded to TLS whenever the server offers it
  ImplicitFtps,  // TLS from the first byte
  Sftp,
};

struct UploadAddress {
  UploadProtocol protocol = UploadProtocol::Ftp;
  std::string host;
  int port = 21;
  std::string folder;  // on the server, relative to the login folder; empty or ending in "/"
};

// A location's upload address: "host[:port][/folder]", or the same after "ftp://",
// "ftps://" (implicit TLS) or "sftp://". A plain address on port 990 is implicit FTPS.
// False, with the reason in `error`, when it is none of these.
bool parseUploadAddress(const std::string& address, UploadAddress& out, std::string& error);

}  // namespace vz::delivery
