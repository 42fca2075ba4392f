/*
 * Turns base64 text into bytes and a host key into its OpenSSH-style SHA-256 fingerprint, both
 * through OpenSSL's one-shot block functions; the two functions do not depend on each other.
 */
#include "delivery/HostKey.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <vector>

namespace vz::delivery {

std::string fromBase64(const std::string& text) {
  if (text.empty() || text.size() % 4 != 0) return {};
  std::vector<unsigned char> out(text.size() / 4 * 3);
  const int decoded = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                      static_cast<int>(text.size()));
  if (decoded < 0) return {};
  // EVP_DecodeBlock counts the padding as bytes.
  size_t size = static_cast<size_t>(decoded);
  // One byte is dropped for each trailing '=': "QQ==" decodes to 3 bytes, and its two '=' leave 1.
  for (size_t i = text.size(); i > 0 && text[i - 1] == '=' && size > 0; --i) --size;
  return std::string(reinterpret_cast<const char*>(out.data()), size);
}

std::string hostKeyFingerprint(const std::string& keyBlob) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(keyBlob.data()), keyBlob.size(), digest);
  // The 32 digest bytes need 4 * 11 = 44 characters, plus the terminating NUL that EVP_EncodeBlock
  // writes.
  unsigned char text[4 * ((SHA256_DIGEST_LENGTH + 2) / 3) + 1];
  EVP_EncodeBlock(text, digest, SHA256_DIGEST_LENGTH);
  std::string out = "SHA256:" + std::string(reinterpret_cast<const char*>(text));
  while (out.back() == '=') out.pop_back();
  return out;
}

}  // namespace vz::delivery
