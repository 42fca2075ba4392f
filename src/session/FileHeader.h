#pragma once

#include <cstdint>
#include <string>

namespace vz::session {

// The largest file a logger is believed to send. A day's count file is a few kilobytes
// and a year of them a few megabytes; anything above this is a garbled or hostile header.
inline constexpr int64_t kMaxFileSize = 16 * 1024 * 1024;

// The slowest line rate a file is given, and the fixed allowance on top, for the time
// one file may take: allowance + size / rate, and never more than kMostFileSeconds. A
// slow GSM line moves a megabyte in about half an hour.
inline constexpr int64_t kMinBytesPerSecond = 100;
inline constexpr int64_t kFileAllowanceSeconds = 120;
inline constexpr int64_t kMostFileSeconds = 3600;

// Every whole minute of a transfer brings at least this much (or the rest of the file):
// the slowest line moves some 25 000 bytes a minute, so a logger below this floor is
// stalling, not slow.
inline constexpr int64_t kMinBytesPerMinute = 6000;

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

// Whether a minute of a transfer that brought `bytes` fell below the floor, when
// `remaining` bytes were still to come at its start.
bool belowRateFloor(int64_t bytes, int64_t remaining);

}  // namespace vz::session
