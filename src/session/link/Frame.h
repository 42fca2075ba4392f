#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/LoggerMessages.h"

namespace vz {

// One frame on the line, command or reply; its kind is the byte as it travels, since
// a frame may carry a kind neither side knows. For a reply, text1 is the data and text2 the
// count text. The sequence number ties a reply to its command.
struct Frame {
  uint8_t kind = 0;
  uint8_t seq = 0;
  int32_t number = 0;
  std::string text1;
  std::string text2;

  friend bool operator==(const Frame&, const Frame&) = default;
};

// Wire layout: SOH, LEN (2 bytes, big-endian), ~LEN, payload of LEN bytes, CRC-16 over
// LEN, ~LEN and payload (2 bytes, big-endian), ETX. Payload: kind, seq, number (4 bytes,
// big-endian two's complement), length of text1 (2), text1, length of text2 (2), text2.
constexpr uint8_t kFrameStart = 0x01;
constexpr uint8_t kFrameEnd = 0x03;
constexpr size_t kFrameHeaderSize = 5;
constexpr size_t kFrameTrailerSize = 3;
constexpr size_t kMinPayload = 10;
constexpr size_t kMaxPayload = 8192;

// CRC-16/CCITT-FALSE: polynomial 0x1021, initial value 0xFFFF, no reflection, no final xor.
uint16_t crc16(std::string_view bytes, uint16_t crc = 0xFFFF);

// The frame's bytes; empty when its texts do not fit in one frame.
std::string encodeFrame(const Frame& frame);

// Bytes as a person can read them: printable ASCII as it is, every other byte as <XX>.
std::string readableBytes(std::string_view bytes);

enum class DecodeEvent { NeedMore, Frame, CrcError, LengthError };

// Cuts frames out of a byte stream that may hold line noise, modem result lines and
// damaged frames. Bytes outside frames are kept as "noise" for the modem dialogue.
class FrameDecoder {
 public:
  void feed(std::string_view bytes);

  // The next event from the bytes fed so far. A damaged frame is consumed (the whole
  // frame when its header was sound, else only its start byte) so the next call goes on
  // behind it.
  DecodeEvent next(Frame& frame);

  // Bytes that lay outside frames since the last call.
  std::string takeNoise();

  // Sequence byte of the last frame refused for its checksum; -1 when unknown.
  int damagedSeq() const { return m_damagedSeq; }

  // True when a frame has begun and not yet ended.
  bool midFrame() const { return m_pos < m_buf.size(); }

  // The bytes after the last complete frame, frame start included (for carrier checks).
  std::string_view pending() const { return std::string_view(m_buf).substr(m_pos); }

  void reset();

  // Bytes held: the unconsumed stream and the noise not yet taken.
  size_t bufferedBytes() const { return m_buf.capacity() + m_noise.capacity(); }

 private:
  std::string m_buf;
  size_t m_pos = 0;
  std::string m_noise;
  int m_damagedSeq = -1;
};

}  // namespace vz
