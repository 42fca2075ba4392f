// Replies to a file open or a listing as they come off the line: the frame decode, then
// the size and count texts read as the session reads them. A read number stays within
// 32 bits whatever the text holds.
#include <cstdlib>
#include <limits>

#include "session/Session.h"
#include "session/link/Frame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vz;
  FrameDecoder decoder;
  decoder.feed(std::string_view(reinterpret_cast<const char*>(data), size));
  Frame frame;
  for (DecodeEvent e; (e = decoder.next(frame)) != DecodeEvent::NeedMore;) {
    if (e != DecodeEvent::Frame) continue;
    if (frame.kind != LoggerReply::File && frame.kind != LoggerReply::Listing) continue;
    for (const std::string* text : {&frame.text1, &frame.text2}) {
      const int64_t value = session::valOf(*text);
      if (value > std::numeric_limits<int32_t>::max() || value < -std::numeric_limits<int32_t>::max()) {
        std::abort();
      }
    }
  }
  return 0;
}
