/*
 * Builds and parses the framed wire format laid out in Frame.h. encodeFrame writes the header,
 * payload, CRC and end byte in one pass. FrameDecoder gathers stream bytes with feed and cuts
 * frames out with next. It keeps a buffer with a read position: bytes before that position are
 * consumed, and feed drops them once they make up half the buffer. Stray bytes outside frames
 * collect as noise until takeNoise hands them over.
 */
#include "session/link/Frame.h"

#include <array>

#include "platform/PacketPath.h"

namespace vz {
namespace {

// Writes the low 16 bits big-endian, so 0x1234 becomes 0x12 0x34. Higher bits are dropped;
// encodeFrame keeps every length within kMaxPayload.
void put16(std::string& out, size_t v) {
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
  out.push_back(static_cast<char>(v & 0xFF));
}

// The caller ensures that at + 1 lies inside s.
size_t get16(std::string_view s, size_t at) {
  return (static_cast<size_t>(static_cast<uint8_t>(s[at])) << 8) | static_cast<uint8_t>(s[at + 1]);
}

// CRC-CCITT (polynomial 0x1021, high bit first), a byte at a time.
constexpr std::array<uint16_t, 256> kCrcTable = [] {
  std::array<uint16_t, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    // Each entry is the byte placed in the high bits and then shifted through eight steps of
    // division by the polynomial.
    auto crc = static_cast<uint16_t>(byte << 8);
    for (int i = 0; i < 8; ++i)
      crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : static_cast<uint16_t>(crc << 1);
    table[byte] = crc;
  }
  return table;
}();

}  // namespace

VZ_PACKET_PATH uint16_t crc16(std::string_view bytes, uint16_t crc) {
  for (char c : bytes)
    crc = static_cast<uint16_t>((crc << 8) ^ kCrcTable[((crc >> 8) ^ static_cast<uint8_t>(c)) & 0xFF]);
  return crc;
}

VZ_PACKET_PATH std::string encodeFrame(const Frame& frame) {
  // With text1 "AB" and text2 empty, len is 12 and the whole frame is 5 + 12 + 3 = 20 bytes.
  const size_t len = kMinPayload + frame.text1.size() + frame.text2.size();
  if (len > kMaxPayload) return {};
  std::string out;
  out.reserve(kFrameHeaderSize + len + kFrameTrailerSize);
  out.push_back(static_cast<char>(kFrameStart));
  put16(out, len);
  // For len 12 (0x000C) this writes 0xFFF3; the decoder accepts the header only when the two
  // values xor to 0xFFFF.
  put16(out, ~len & 0xFFFF);
  out.push_back(static_cast<char>(frame.kind));
  out.push_back(static_cast<char>(frame.seq));
  // The cast to unsigned sends a negative number as two's complement, high half first.
  const auto n = static_cast<uint32_t>(frame.number);
  put16(out, n >> 16);
  put16(out, n & 0xFFFF);
  put16(out, frame.text1.size());
  out += frame.text1;
  put16(out, frame.text2.size());
  out += frame.text2;
  // The start byte is left out, so the CRC covers exactly what the decoder checks with
  // raw.substr(1, 4 + len).
  put16(out, crc16(std::string_view(out).substr(1)));
  out.push_back(static_cast<char>(kFrameEnd));
  return out;
}

std::string readableBytes(std::string_view bytes) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    const auto b = static_cast<uint8_t>(c);
    if (b >= 0x20 && b < 0x7F) {
      out.push_back(c);
    } else {
      out.push_back('<');
      out.push_back(hex[b >> 4]);
      out.push_back(hex[b & 0x0F]);
      out.push_back('>');
    }
  }
  return out;
}

VZ_PACKET_PATH void FrameDecoder::feed(std::string_view bytes) {
  // Drop what was consumed before growing, so a long session does not keep its history.
  if (m_pos > 0 && m_pos >= m_buf.size() / 2) {
    m_buf.erase(0, m_pos);
    m_pos = 0;
  }
  m_buf.append(bytes);
}

VZ_PACKET_PATH DecodeEvent FrameDecoder::next(Frame& frame) {
  const std::string_view buf(m_buf);
  while (m_pos < buf.size() && static_cast<uint8_t>(buf[m_pos]) != kFrameStart)
    m_noise.push_back(buf[m_pos++]);
  if (buf.size() - m_pos < kFrameHeaderSize) return DecodeEvent::NeedMore;

  const size_t len = get16(buf, m_pos + 1);
  const size_t inv = get16(buf, m_pos + 3);
  // Only the start byte is consumed, so the next call scans from the following byte, where a real
  // frame may begin.
  if ((len ^ inv) != 0xFFFF || len < kMinPayload || len > kMaxPayload) {
    ++m_pos;
    return DecodeEvent::LengthError;
  }
  const size_t total = kFrameHeaderSize + len + kFrameTrailerSize;
  if (buf.size() - m_pos < total) return DecodeEvent::NeedMore;

  const std::string_view raw = buf.substr(m_pos, total);
  if (static_cast<uint8_t>(raw[total - 1]) != kFrameEnd) {
    // Bytes went missing or the header lies: look for a frame start inside this one.
    ++m_pos;
    return DecodeEvent::LengthError;
  }
  m_pos += total;
  const std::string_view payload = raw.substr(kFrameHeaderSize, len);
  // The whole frame is already consumed. payload[1] exists because len is at least kMinPayload.
  if (crc16(raw.substr(1, 4 + len)) != get16(raw, total - 3)) {
    m_damagedSeq = static_cast<uint8_t>(payload[1]);
    return DecodeEvent::CrcError;
  }
  const size_t l1 = get16(payload, 6);
  // text1 must leave room for the second length field, and both texts must fill len exactly. For
  // len 12 with l1 = 2, l2 must be 0.
  if (8 + l1 + 2 > len) return DecodeEvent::LengthError;
  const size_t l2 = get16(payload, 8 + l1);
  if (kMinPayload + l1 + l2 != len) return DecodeEvent::LengthError;

  frame.kind = static_cast<uint8_t>(payload[0]);
  frame.seq = static_cast<uint8_t>(payload[1]);
  frame.number = static_cast<int32_t>((static_cast<uint32_t>(get16(payload, 2)) << 16) |
                                      static_cast<uint32_t>(get16(payload, 4)));
  frame.text1.assign(payload.substr(8, l1));
  frame.text2.assign(payload.substr(10 + l1, l2));
  return DecodeEvent::Frame;
}

VZ_PACKET_PATH std::string FrameDecoder::takeNoise() {
  std::string out;
  // The swap hands the noise over and leaves the decoder's copy empty.
  out.swap(m_noise);
  return out;
}

VZ_PACKET_PATH void FrameDecoder::reset() {
  m_buf.clear();
  m_pos = 0;
  m_noise.clear();
  m_damagedSeq = -1;
}

}  // namespace vz
