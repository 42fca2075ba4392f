#pragma once

#include <string>

// When a login may go over a connection without TLS.
namespace vz::delivery {

// True for a host that can only be this machine: 127.0.0.0/8, ::1 (also as an IPv4-mapped
// or written-out address) and "localhost". Names are not resolved.
bool isLoopbackHost(const std::string& host);

// A password may only travel in clear to this machine itself; everything else needs TLS.
bool loginNeedsTls(const std::string& host, const std::string& password);

}  // namespace vz::delivery
