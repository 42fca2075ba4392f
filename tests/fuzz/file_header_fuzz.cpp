// Replies to a file open or a listing as they come off the line: the frame decode, then
// the header's size and count checked as the session checks them. A header that passes
// stays within the ceiling, with no more packets than bytes, and its time bounds stay
// within the hour: a minute that brings the rest of the file never falls below the floor,
// and one that brings nothing of a file still to come always does.
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "session/FileHeader.h"
#include "session/Session.h"
#include "session/link/Frame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vz;
  FrameDecoder decoder;
  decoder.feed(std::string_view(reinterpret_cast<const char*>(data), size));
  Frame frame;
  for (DecodeEvent e; (e = decoder.next(frame)) != DecodeEvent::NeedMore;) {
    if (e != DecodeEvent::Frame) continue;
    if (frame.kind != code(ReplyType::File) && frame.kind != code(ReplyType::Listing)) continue;
    for (const std::string* text : {&frame.text1, &frame.text2}) {
      const int64_t value = session::valOf(*text);
      if (value > std::numeric_limits<int32_t>::max() || value < -std::numeric_limits<int32_t>::max()) {
        std::abort();
      }
    }
    session::FileHeader header;
    if (session::checkFileHeader(frame.text1, frame.text2, header) != session::HeaderFault::None) continue;
    if (header.size < 0 || header.size > session::kMaxFileSize) std::abort();
    if (header.packets < 0 || header.packets > std::max<int64_t>(1, header.size)) std::abort();
    const int64_t limit = session::fileTimeLimitMs(header.size);
    if (limit <= 0 || limit > session::kMostFileSeconds * 1000) std::abort();
    for (int64_t remaining : {int64_t{1}, header.size, header.size / 2}) {
      if (remaining <= 0) continue;
      if (session::belowRateFloor(remaining, remaining)) std::abort();
      if (!session::belowRateFloor(0, remaining)) std::abort();
    }
  }
  return 0;
}
