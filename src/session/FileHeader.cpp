/*
 * Checks the size and packet count of a file open reply, and derives the time limits a transfer
 * gets from the constants in the header. checkFileHeader parses both texts with wholeNumber,
 * capping the size at kMaxFileSize and the count at the size itself.
 */
#include "session/FileHeader.h"

#include <algorithm>

#include "platform/PacketPath.h"

namespace vz::session {

namespace {
// A plain whole number without sign; false when there is none or it passes `ceiling`.
bool wholeNumber(const std::string& text, int64_t ceiling, int64_t& value, bool& tooLarge) {
  // Blanks are allowed only at the ends: " 12 " gives 12, while "1 2" fails the digit check. An
  // empty or all-blank text returns false with tooLarge false.
  const size_t first = text.find_first_not_of(' ');
  const size_t last = text.find_last_not_of(' ');
  tooLarge = false;
  if (first == std::string::npos) return false;
  value = 0;
  for (size_t i = first; i <= last; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
    // The ceiling is checked after each digit, so the value never passes ceiling*10+9 and cannot
    // overflow for these ceilings.
    if (value > ceiling) {
      tooLarge = true;
      return false;
    }
  }
  return true;
}
}  // namespace

HeaderFault checkFileHeader(const std::string& sizeText, const std::string& countText, FileHeader& header) {
  bool tooLarge = false;
  int64_t size = 0;
  if (!wholeNumber(sizeText, kMaxFileSize, size, tooLarge))
    return tooLarge ? HeaderFault::SizeTooLarge : HeaderFault::SizeNotANumber;
  int64_t packets = 0;
  // A size of 0 still allows one packet: count "1" passes, while "2" gives TooManyPackets.
  const int64_t mostPackets = std::max<int64_t>(1, size);
  if (!wholeNumber(countText, mostPackets, packets, tooLarge))
    return tooLarge ? HeaderFault::TooManyPackets : HeaderFault::CountNotANumber;
  // The header is left untouched on any fault.
  header.size = size;
  header.packets = packets;
  return HeaderFault::None;
}

VZ_PACKET_PATH int64_t fileTimeLimitMs(int64_t size) {
  // For example, 50 000 bytes give 120 + 500 = 620 s, or 620 000 ms. A mebibyte gives 120 + 10 485
  // s, which is capped at 3600 s. A negative size counts as 0.
  const int64_t seconds = kFileAllowanceSeconds + std::max<int64_t>(0, size) / kMinBytesPerSecond;
  return std::min(seconds, kMostFileSeconds) * 1000;
}

VZ_PACKET_PATH bool belowRateFloor(int64_t bytes, int64_t remaining) {
  // With 2000 bytes remaining the floor is 2000; with 100 000 it is 6000. With 0 remaining the
  // floor is 1, so a minute with no bytes still counts as below it.
  return bytes < std::min(kMinBytesPerMinute, std::max<int64_t>(remaining, 1));
}

}  // namespace vz::session
