#pragma once

#include <string>

namespace vz::delivery {

// OpenSSH's fingerprint of a host key: "SHA256:" and the base64 of the key's SHA-256,
// without padding.
std::string hostKeyFingerprint(const std::string& keyBlob);

// The bytes of a base64 text; empty when it is not base64.
std::string fromBase64(const std::string& text);

}  // namespace vz::delivery
