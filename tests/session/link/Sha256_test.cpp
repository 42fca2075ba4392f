/*
 * Checks the SHA-256 code against known digests, HMAC-SHA256 against RFC 4231 cases, and the login
 * digest for determinism, sensitivity to each input, and not carrying the password in clear.
 */
#include "session/link/Sha256.h"

#include <gtest/gtest.h>

namespace vz {
namespace {

std::string hex(const std::array<uint8_t, 32>& d) {
  return toHex(d.data(), d.size());
}

TEST(Sha256, KnownDigests) {
  EXPECT_EQ(hex(sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(hex(sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // 56 bytes: the length no longer fits in the first padding block.
  EXPECT_EQ(hex(sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  // A million bytes runs the compression over thousands of blocks.
  EXPECT_EQ(hex(sha256(std::string(1000000, 'a'))),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(HmacSha256, Rfc4231Cases) {
  EXPECT_EQ(hex(hmacSha256("Jefe", "what do ya want for nothing?")),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
  // A 131-byte key exceeds the 64-byte block, so HMAC first hashes the key down.
  EXPECT_EQ(
      hex(hmacSha256(std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First")),
      "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
}

TEST(LoginDigest, DependsOnPasswordAndChallenge) {
  const std::string a = loginDigest("secret", "00112233");
  // 64 hex characters are the 32-byte digest.
  EXPECT_EQ(a.size(), 64u);
  EXPECT_EQ(a, loginDigest("secret", "00112233"));
  EXPECT_NE(a, loginDigest("secreT", "00112233"));
  EXPECT_NE(a, loginDigest("secret", "00112234"));
  EXPECT_EQ(a.find("secret"), std::string::npos);
}

}  // namespace
}  // namespace vz
