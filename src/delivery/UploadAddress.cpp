/*
 * Parses an upload address in three steps: it matches a scheme prefix without regard to case,
 * splits host and port before the first slash, and keeps the rest as the folder.
 */
#include "delivery/UploadAddress.h"

#include "base/Ascii.h"
#include "delivery/DeliveryText.h"

namespace vz::delivery {

namespace {

struct Scheme {
  const char* prefix;
  UploadProtocol protocol;
  int port;
};

constexpr Scheme kSchemes[] = {
    {"ftp://", UploadProtocol::Ftp, 21},
    {"ftps://", UploadProtocol::ImplicitFtps, 990},
    {"sftp://", UploadProtocol::Sftp, 22},
};

}  // namespace

bool parseUploadAddress(const std::string& address, UploadAddress& out, std::string& error) {
  std::string rest = address;
  // Without a prefix the whole address is the host part: FTP, default port 21.
  Scheme scheme{"", UploadProtocol::Ftp, 21};
  const std::string lower = lowerLocale(address);
  for (const Scheme& s : kSchemes) {
    const std::string prefix = s.prefix;
    if (lower.rfind(prefix, 0) == 0) {
      scheme = s;
      // Cut from the original text, so host and folder keep their case.
      rest = address.substr(prefix.size());
      break;
    }
  }
  const size_t slash = rest.find('/');
  std::string host;
  int port = scheme.port;
  if (!splitHostPort(rest.substr(0, slash), scheme.port, host, port)) {
    error = "Upload address \"" + address + "\" is not a host name with an optional port and folder";
    return false;
  }
  out.protocol = scheme.protocol;
  if (*scheme.prefix == '\0' && port == 990) out.protocol = UploadProtocol::ImplicitFtps;
  out.host = host;
  out.port = port;
  out.folder.clear();
  if (slash != std::string::npos) {
    // For example, "host/data" gives the folder "data/".
    out.folder = rest.substr(slash + 1);
    // "host/" names no folder: the files go to the login folder.
    if (!out.folder.empty() && out.folder.back() != '/') out.folder += '/';
  }
  return true;
}

}  // namespace vz::delivery
