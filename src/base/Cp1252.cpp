/*
 * Converts between Windows-1252 bytes and UTF-8. Bytes below 0x80 and from 0xA0 to 0xFF have the
 * same number as their code point, so only 0x80..0x9F go through the kHigh table, which serves
 * both directions. Decoding UTF-8 reads a sequence's length from its lead byte and turns anything
 * it cannot take into "?".
 */
#include "base/Cp1252.h"

#include <array>
#include <cstdint>

namespace vz {
namespace {

// Code points of 0x80..0x9F.
constexpr std::array<char32_t, 32> kHigh = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Writes at most three bytes. That is enough here, because every value passed in comes from a byte
// or from kHigh, and all of them are below 0x10000.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

char fromCodePoint(char32_t cp) {
  // Code points that equal a byte pass straight through. Any other code point is searched for in
  // kHigh, and its index gives the byte, so U+20AC becomes 0x80.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] == cp) return static_cast<char>(0x80 + i);
  // A code point with no Windows-1252 byte, such as U+4E2D, becomes "?".
  return '?';
}

}  // namespace

std::string cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  // Bytes above 0x7F grow to two or three bytes, so the reserve leaves one spare byte for every
  // eight.
  out.reserve(bytes.size() + bytes.size() / 8);
  for (unsigned char c : bytes) {
    if (c < 0x80)
      out += static_cast<char>(c);
    else if (c < 0xA0)
      appendUtf8(out, kHigh[c - 0x80]);
    else
      appendUtf8(out, c);
  }
  return out;
}

std::string utf8ToCp1252(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // The lead byte gives the length: 0xC3 gives 2 and 0xE2 gives 3. A stray continuation byte
    // (0x80..0xBF) or 0xF8..0xFF gives 0, and a sequence cut off by the end of the text counts the
    // same.
    int len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
      out += '?';
      ++i;
      continue;
    }
    // 0x7F >> len keeps the lead byte's payload bits: 0x1F for 2, 0x0F for 3 and 0x07 for 4.
    // Example: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9, which is the byte 0xE9.
    char32_t cp = c & (0x7F >> len);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((cc & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out += '?';
      // Only the lead byte is skipped, so the bytes after it are read again as starts of their
      // own.
      ++i;
      continue;
    }
    out += fromCodePoint(cp);
    i += static_cast<size_t>(len);
  }
  return out;
}

}  // namespace vz
