#pragma once

#include <cstdint>
#include <string>

namespace vz::session {

// The largest file a logger is believed to send. A day's count file is a few kilobytes
// and a year of them a few megabytes; anything above this is a garbled or hostile header.
inline constexpr int64_t kMaxFileSize = 16 * 1024 * 1024;

// The slowest line rate a file is given, and the fixed allowance on top, for the time
// one file may take: allowance + size / rate.
inline constexpr int64_t kMinBytesPerSecond = 100;
inline constexpr int64_t kFileAllowanceSeconds = 120;

enum class HeaderFault {
  None,
  SizeNotANumber,   // the size is no plain whole number
  SizeTooLarge,     // above kMaxFileSize
  CountNotANumber,  // the count text is no plain whole number
  TooManyPackets,   // more data packets than bytes (an empty file has one)
};

struct FileHeader {
  int64_t size = 0;     // bytes
  int64_t packets = 0;  // data packets (the count text); 0 means nothing to fetch
};

// Checks a file open reply's size (its data) and count text for sense. Blanks around
// either are allowed. On success `header` holds both numbers.
HeaderFault checkFileHeader(const std::string& sizeText, const std::string& countText, FileHeader& header);

// How long one file of `size` bytes may take, in milliseconds.
int64_t fileTimeLimitMs(int64_t size);

}  // namespace vz::session
