// Feeds arbitrary bytes to the frame decoder, whole and in pieces, and checks that both
// give the same events, and that every frame it accepts survives encoding again.
#include <cstdlib>
#include <string>
#include <vector>

#include "session/link/Frame.h"

namespace {

struct Result {
  std::vector<vz::DecodeEvent> events;
  std::vector<vz::Frame> frames;
  std::string noise;
};

Result decode(std::string_view input, size_t chunk) {
  vz::FrameDecoder d;
  Result r;
  for (size_t at = 0; at < input.size(); at += chunk) {
    d.feed(input.substr(at, chunk));
    vz::Frame f;
    for (vz::DecodeEvent e; (e = d.next(f)) != vz::DecodeEvent::NeedMore;) {
      r.events.push_back(e);
      if (e == vz::DecodeEvent::Frame) r.frames.push_back(f);
    }
    r.noise += d.takeNoise();
  }
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t chunk = 1 + data[0] % 17;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const Result whole = decode(input, input.size() + 1);
  const Result pieces = decode(input, chunk);
  if (whole.events != pieces.events || whole.frames != pieces.frames || whole.noise != pieces.noise)
    std::abort();
  if (whole.noise.size() > input.size()) std::abort();
  for (const auto& f : whole.frames) {
    const std::string again = vz::encodeFrame(f);
    if (again.empty()) std::abort();
    const Result round = decode(again, again.size());
    if (round.frames.size() != 1 || !(round.frames[0] == f) || !round.noise.empty()) std::abort();
  }
  return 0;
}
