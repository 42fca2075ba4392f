/*
 * Decides from the written form of a host alone whether it is loopback, and so whether a password
 * may go without TLS. The IPv4 check splits on dots; the IPv6 check takes two spellings and
 * IPv4-mapped addresses.
 */
#include "delivery/LoginSecurity.h"

#include <algorithm>
#include <cctype>

#include "base/Ascii.h"

namespace vz::delivery {

namespace {

// Four decimal parts of 0..255; the first one 127.
bool isLoopbackV4(const std::string& text) {
  int parts = 0;
  size_t pos = 0;
  int first = -1;
  while (pos <= text.size()) {
    const size_t dot = std::min(text.find('.', pos), text.size());
    const std::string part = text.substr(pos, dot - pos);
    if (part.empty() || part.size() > 3 ||
        !std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isdigit(c); }))
      return false;
    const int value = std::stoi(part);
    if (value > 255) return false;
    if (parts++ == 0) first = value;
    pos = dot + 1;
  }
  return parts == 4 && first == 127;
}

bool isLoopbackV6(const std::string& text) {
  for (const char* prefix : {"::ffff:", "0:0:0:0:0:ffff:"})
    if (text.rfind(prefix, 0) == 0) return isLoopbackV4(text.substr(std::string(prefix).size()));
  return text == "::1" || text == "0:0:0:0:0:0:0:1";
}

}  // namespace

bool isLoopbackHost(const std::string& host) {
  std::string h = lowerLocale(host);
  if (h.size() > 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
  return h == "localhost" || isLoopbackV4(h) || isLoopbackV6(h);
}

bool loginNeedsTls(const std::string& host, const std::string& password) {
  return !password.empty() && !isLoopbackHost(host);
}

}  // namespace vz::delivery
