/*
 * Tests the frame codec: the CRC check values, the exact bytes that encodeFrame produces, round
 * trips through FrameDecoder, recovery after damaged or cut frames, the check on inner lengths,
 * the sequence number kept from a frame refused for its checksum, and the hex display of bytes.
 * Every decoding test goes through decodeAll. It feeds the input piece by piece, drains next()
 * until NeedMore after each piece, and takes the noise each time.
 */
#include "session/link/Frame.h"

#include <gtest/gtest.h>

#include <vector>

namespace vz {
namespace {

// Each int is narrowed to one char, so values from 0x80 to 0xFF give their raw byte.
std::string bytes(std::initializer_list<int> list) {
  std::string s;
  for (int b : list) s.push_back(static_cast<char>(b));
  return s;
}

struct Decoded {
  std::vector<DecodeEvent> events;
  std::vector<Frame> frames;
  std::string noise;
};

// Feeds the input in chunks of `chunk` bytes and collects every event.
Decoded decodeAll(const std::string& input, size_t chunk = 1 << 20) {
  FrameDecoder d;
  Decoded out;
  // The default chunk is larger than any input here, so the input goes in one feed; smaller chunks
  // split frames across feeds.
  for (size_t at = 0; at < input.size(); at += chunk) {
    d.feed(std::string_view(input).substr(at, chunk));
    Frame f;
    // f is copied only on a Frame event. All other events are recorded alone.
    for (DecodeEvent e; (e = d.next(f)) != DecodeEvent::NeedMore;) {
      out.events.push_back(e);
      if (e == DecodeEvent::Frame) out.frames.push_back(f);
    }
    out.noise += d.takeNoise();
  }
  return out;
}

TEST(Crc16, CheckValues) {
  EXPECT_EQ(crc16("123456789"), 0x29B1);
  EXPECT_EQ(crc16("A"), 0xB915);
  // Empty input gives 0xFFFF.
  EXPECT_EQ(crc16(""), 0xFFFF);
}

TEST(FrameCodec, EncodesTheDocumentedBytes) {
  struct Case {
    Frame frame;
    std::string wire;
  };
  // Each wire holds 0x01, a 16-bit length and its complement (0x000A + 0xFFF5 = 0xFFFF), the kind,
  // the number, a 4-byte big-endian number, the texts with their 16-bit lengths, the CRC and 0x03.
  // The length field covers kind to texts: with empty texts it is 10, and "1024" plus "2" make 10
  // + 5 = 15 (0x0F).
  const std::vector<Case> cases = {
      {{1, 1, 0, "", ""},
       bytes({0x01, 0x00, 0x0A, 0xFF, 0xF5, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2A,
              0x54, 0x03})},
      {{6, 7, 5, "", ""},
       bytes({0x01, 0x00, 0x0A, 0xFF, 0xF5, 0x06, 0x07, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x4F,
              0x71, 0x03})},
      {{11, 200, -1, "1024", "2"},
       bytes({0x01, 0x00, 0x0F, 0xFF, 0xF0, 0x0B, 0xC8, 0xFF, 0xFF, 0xFF, 0xFF, 0x00,
              0x04, 0x31, 0x30, 0x32, 0x34, 0x00, 0x01, 0x32, 0xE9, 0xBC, 0x03})},
      {{2, 3, 1, "11-12-2026", "09:05:7"},
       bytes({0x01, 0x00, 0x1B, 0xFF, 0xE4, 0x02, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00,
              0x0A, 0x31, 0x31, 0x2D, 0x31, 0x32, 0x2D, 0x32, 0x30, 0x32, 0x36, 0x00,
              0x07, 0x30, 0x39, 0x3A, 0x30, 0x35, 0x3A, 0x37, 0xEA, 0x4A, 0x03})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(encodeFrame(c.frame), c.wire) << int(c.frame.kind);
    const Decoded d = decodeAll(c.wire);
    ASSERT_EQ(d.frames.size(), 1u);
    EXPECT_EQ(d.frames[0], c.frame);
  }
}

TEST(FrameCodec, RoundTripsAnyBytesAndRefusesOversizedTexts) {
  std::string binary;
  for (int i = 0; i < 256; ++i) binary.push_back(static_cast<char>(i));
  const std::vector<Frame> frames = {
      {code(ReplyType::File), 255, 2147483647, binary, "\x01\x03"},
      {code(ReplyType::Nak), 0, -2147483647 - 1, "NAK", "CRC"},
      {code(ReplyType::Listing), 9, 3, std::string(kMaxPayload - kMinPayload, 'x'), ""},
  };
  std::string stream;
  for (const auto& f : frames) stream += encodeFrame(f);
  // Chunks of 1 and 7 bytes make frames straddle feeds. The last case feeds the whole stream at
  // once.
  for (size_t chunk : {size_t(1), size_t(7), stream.size()}) {
    const Decoded d = decodeAll(stream, chunk);
    EXPECT_EQ(d.frames, frames) << "chunk " << chunk;
    EXPECT_EQ(d.noise, "");
  }
  // A text of the full size plus one more byte exceeds kMaxPayload, so encodeFrame returns an
  // empty string.
  EXPECT_EQ(encodeFrame({code(ReplyType::File), 1, 1, std::string(kMaxPayload - kMinPayload, 'x'), "1"}), "");
}

TEST(FrameDecoder, FindsGoodFramesBehindDamage) {
  const Frame good{code(ReplyType::File), 4, 2, "data", "1"};
  const std::string wire = encodeFrame(good);
  std::string flipped = wire;
  flipped[12] ^= 0x01;  // a payload bit
  std::string badComplement = wire;
  // Byte 4 is the low byte of the length complement.
  badComplement[4] ^= 0x01;
  std::string badCrc = wire;
  badCrc[wire.size() - 2] = static_cast<char>(badCrc[wire.size() - 2] ^ 0x80);
  // With the last 6 bytes gone, the length count runs into the next frame, so that frame is lost
  // too. Two copies follow, and the second must still decode.
  const std::string cut = wire.substr(0, wire.size() - 6);  // bytes lost on the line

  struct Case {
    const char* name;
    std::string input;
    std::vector<DecodeEvent> events;
  };
  const std::vector<Case> cases = {
      {"noise around", "\r\nOK\r\n" + wire + "junk", {DecodeEvent::Frame}},
      {"payload bit", flipped + wire, {DecodeEvent::CrcError, DecodeEvent::Frame}},
      {"checksum bit", badCrc + wire, {DecodeEvent::CrcError, DecodeEvent::Frame}},
      {"length complement", badComplement + wire, {DecodeEvent::LengthError, DecodeEvent::Frame}},
      {"lost bytes", cut + wire + wire, {DecodeEvent::LengthError, DecodeEvent::Frame, DecodeEvent::Frame}},
  };
  for (const auto& c : cases) {
    for (size_t chunk : {size_t(1), c.input.size()}) {
      const Decoded d = decodeAll(c.input, chunk);
      // Damage may show as more than one error while the decoder looks for the next
      // start; it always ends with the good frames.
      ASSERT_GE(d.events.size(), c.events.size()) << c.name;
      // Only the first event and the good frames at the end are compared; the errors in between
      // may vary.
      EXPECT_EQ(d.events.front(), c.events.front()) << c.name;
      EXPECT_TRUE(std::equal(c.events.begin() + 1, c.events.end(), d.events.end() - (c.events.size() - 1)))
          << c.name;
      for (const auto& f : d.frames) EXPECT_EQ(f, good) << c.name;
    }
  }
  // Bytes outside frames come back as noise, joined in their order.
  EXPECT_EQ(decodeAll("\r\nOK\r\n" + wire + "junk").noise, "\r\nOK\r\njunk");
}

TEST(FrameDecoder, InnerLengthsMustAddUp) {
  // A frame with a sound checksum whose text lengths do not match its length field.
  std::string payload = bytes({0x06, 0x01, 0, 0, 0, 0, 0x00, 0x05, 'A', 'B', 0x00, 0x00});
  std::string body = bytes({0x00, 0x0C, 0xFF, 0xF3}) + payload;
  const uint16_t crc = crc16(body);
  const std::string wire =
      "\x01" + body + static_cast<char>(crc >> 8) + static_cast<char>(crc & 0xFF) + "\x03";
  EXPECT_EQ(decodeAll(wire).events, std::vector<DecodeEvent>{DecodeEvent::LengthError});
}

TEST(FrameDecoder, RemembersTheNumberOfAFrameRefusedForItsChecksum) {
  std::string wire = encodeFrame({code(LoggerCommand::Packet), 42, 3, "", ""});
  // This is the last payload byte, just before the two CRC bytes, so the number 42 is still
  // intact.
  wire[wire.size() - 3] ^= 0x10;
  FrameDecoder d;
  d.feed(wire);
  Frame f;
  EXPECT_EQ(d.next(f), DecodeEvent::CrcError);
  EXPECT_EQ(d.damagedSeq(), 42);
}

TEST(ReadableBytes, ShowsControlBytesAsHex) {
  // Printable bytes such as '~' stay as they are. Other bytes become <XX>, so 0x2A and 0x54 in the
  // frame's CRC show as "*T".
  EXPECT_EQ(readableBytes(std::string("AB\x01\r\n~\x7f\xff", 8)), "AB<01><0D><0A>~<7F><FF>");
  EXPECT_EQ(readableBytes(encodeFrame({1, 1, 0, "", ""})),
            "<01><00><0A><FF><F5><01><01><00><00><00><00><00><00><00><00>*T<03>");
}

}  // namespace
}  // namespace vz
