#include "delivery/LoginSecurity.h"

#include <gtest/gtest.h>

namespace vz::delivery {
namespace {

TEST(LoginSecurity, OnlyThisMachineItselfCountsAsLoopback) {
  for (const char* host : {"127.0.0.1", "127.1.2.3", "127.255.255.255", "localhost", "LocalHost", "::1",
                           "[::1]", "0:0:0:0:0:0:0:1", "::ffff:127.0.0.1", "::FFFF:127.0.0.9"})
    EXPECT_TRUE(isLoopbackHost(host)) << host;
  // Near misses must fail: too few or too many parts, a part over 255, loopback text inside a
  // longer name, and other IPv6 or mapped addresses.
  for (const char* host :
       {"", "192.0.2.2", "128.0.0.1", "10.127.0.1", "127.0.0", "127.0.0.1.5", "127.0.0.256", "127..0.1",
        "127.0.0.1.example.nl", "127.0.0.1x", "localhost.example.nl", "mylocalhost", "::2", "::ffff:10.0.0.1",
        "mail.example.nl", "127.0.0.01234"})
    EXPECT_FALSE(isLoopbackHost(host)) << host;
}

TEST(LoginSecurity, APasswordNeedsTlsUnlessTheServerIsThisMachine) {
  EXPECT_TRUE(loginNeedsTls("mail.example.nl", "secret"));
  EXPECT_TRUE(loginNeedsTls("192.0.2.2", "secret"));
  EXPECT_FALSE(loginNeedsTls("127.0.0.1", "secret"));
  EXPECT_FALSE(loginNeedsTls("::1", "secret"));
  EXPECT_FALSE(loginNeedsTls("mail.example.nl", ""));
}

}  // namespace
}  // namespace vz::delivery
