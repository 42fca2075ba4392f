/*
 * Thin wrappers over OpenSSL's one-shot SHA256 and HMAC calls, plus hex output, used for the
 * logger login. loginDigest keys HMAC-SHA-256 with the password over the challenge and returns its
 * 32 bytes as 64 lower-case hex characters.
 */
#include "session/link/Sha256.h"

#include <openssl/hmac.h>
#include <openssl/sha.h>

namespace vz {

std::array<uint8_t, 32> sha256(std::string_view data) {
  std::array<uint8_t, 32> out{};
  SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), out.data());
  return out;
}

std::array<uint8_t, 32> hmacSha256(std::string_view key, std::string_view message) {
  std::array<uint8_t, 32> out{};
  unsigned int size = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
       reinterpret_cast<const unsigned char*>(message.data()), message.size(), out.data(), &size);
  return out;
}

std::string toHex(const uint8_t* bytes, size_t size) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    // High nibble first, so byte 0xA5 gives "a5".
    out.push_back(hex[bytes[i] >> 4]);
    out.push_back(hex[bytes[i] & 0x0F]);
  }
  return out;
}

std::string loginDigest(std::string_view password, std::string_view challenge) {
  const auto mac = hmacSha256(password, challenge);
  return toHex(mac.data(), mac.size());
}

}  // namespace vz
