/*
 * Checks checkFileHeader, which turns a file's size and packet-count texts into a FileHeader or a
 * fault, and fileTimeLimitMs, which gives the time allowed to fetch a file of a given size.
 */
#include "session/FileHeader.h"

#include <gtest/gtest.h>

namespace vz::session {
namespace {

TEST(FileHeader, BelievesOnlyASensibleSizeAndPacketCount) {
  struct Case {
    std::string size, count;
    HeaderFault fault;
    int64_t bytes, packets;
  };
  // Size may run from 0 to 16777216, with spaces around it but no sign or inner space; the count
  // may not exceed the size, except one packet for an empty file.
  const Case cases[] = {
      {"5000", "5", HeaderFault::None, 5000, 5},
      {" 10 ", " 1", HeaderFault::None, 10, 1},
      {"0", "1", HeaderFault::None, 0, 1},  // an empty file still has one packet
      {"0", "0", HeaderFault::None, 0, 0},  // nothing to fetch: skipped later
      {"3", "3", HeaderFault::None, 3, 3},  // one byte a packet
      {"16777216", "16384", HeaderFault::None, 16777216, 16384},
      {"16777217", "16385", HeaderFault::SizeTooLarge, 0, 0},
      {"2147483647", "2147483647", HeaderFault::SizeTooLarge, 0, 0},
      {"99999999999999999999999", "1", HeaderFault::SizeTooLarge, 0, 0},
      {"3", "4", HeaderFault::TooManyPackets, 0, 0},
      {"0", "2", HeaderFault::TooManyPackets, 0, 0},
      {"1000", "2147483647", HeaderFault::TooManyPackets, 0, 0},
      {"", "1", HeaderFault::SizeNotANumber, 0, 0},
      {"-5", "1", HeaderFault::SizeNotANumber, 0, 0},
      {"12a", "1", HeaderFault::SizeNotANumber, 0, 0},
      {"1 2", "1", HeaderFault::SizeNotANumber, 0, 0},
      {"10", "", HeaderFault::CountNotANumber, 0, 0},
      {"10", "RANGE", HeaderFault::CountNotANumber, 0, 0},
      {"10", "-1", HeaderFault::CountNotANumber, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size + " / " + c.count);
    FileHeader h;
    EXPECT_EQ(checkFileHeader(c.size, c.count, h), c.fault);
    // The header's fields are compared only when no fault is returned.
    if (c.fault == HeaderFault::None) {
      EXPECT_EQ(h.size, c.bytes);
      EXPECT_EQ(h.packets, c.packets);
    }
  }
}

TEST(FileHeader, TimeLimitGrowsWithTheSize) {
  // The limit grows by one second per kMinBytesPerSecond bytes on top of kFileAllowanceSeconds, in
  // milliseconds: 100 times that rate adds 100 seconds.
  EXPECT_EQ(fileTimeLimitMs(0), kFileAllowanceSeconds * 1000);
  EXPECT_EQ(fileTimeLimitMs(100 * kMinBytesPerSecond), (kFileAllowanceSeconds + 100) * 1000);
  // The largest believable file still ends within two days.
  EXPECT_LT(fileTimeLimitMs(kMaxFileSize), 2 * 86400 * 1000LL);
}

}  // namespace
}  // namespace vz::session
