#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vz {

// SHA-256 and HMAC-SHA-256 (OpenSSL's), for the logger login: the password itself never goes on the
// line, only a keyed digest of the logger's challenge.
std::array<uint8_t, 32> sha256(std::string_view data);
std::array<uint8_t, 32> hmacSha256(std::string_view key, std::string_view message);

// Lower-case hexadecimal text of bytes.
std::string toHex(const uint8_t* bytes, size_t size);

// The login answer to a challenge: hex of HMAC-SHA-256 keyed with the password.
std::string loginDigest(std::string_view password, std::string_view challenge);

}  // namespace vz
