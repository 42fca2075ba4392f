/*
 * Text helpers for delivery: checking a host with an optional port, masking a secret, splitting
 * address lists, and building a plain-text internet mail. composeMail normalises the body to CRLF
 * and chooses quoted-printable only when a line is too long. Headers with non-ASCII text become
 * base64 encoded words. The Date header carries local time with its offset from UTC, and the
 * Message-ID combines the time with random bits.
 */
#include "delivery/DeliveryText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>

#include "platform/DateTime.h"

namespace vz::delivery {

namespace {

bool isHostChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
}

// At most five digits, each checked before use, so int cannot overflow. 0 and values over 65535
// fail. Example: "08080" gives 8080, while "99999" fails.
bool parsePort(const std::string& text, int& port) {
  if (text.empty() || text.size() > 5) return false;
  int value = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > 65535) return false;
  port = value;
  return true;
}

const char* const kHex = "0123456789ABCDEF";

// Each 3 bytes become 4 characters. A tail of 1 byte gives two characters and "==", and a tail of
// 2 gives three and "=". Example: "Ma" gives "TWE=".
std::string base64(const std::string& in) {
  static const char* const table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < in.size(); i += 3) {
    const uint32_t v = (static_cast<unsigned char>(in[i]) << 16) |
                       (static_cast<unsigned char>(in[i + 1]) << 8) | static_cast<unsigned char>(in[i + 2]);
    out += table[(v >> 18) & 63];
    out += table[(v >> 12) & 63];
    out += table[(v >> 6) & 63];
    out += table[v & 63];
  }
  if (i + 1 == in.size()) {
    const uint32_t v = static_cast<unsigned char>(in[i]) << 16;
    out += table[(v >> 18) & 63];
    out += table[(v >> 12) & 63];
    out += "==";
  } else if (i + 2 == in.size()) {
    const uint32_t v =
        (static_cast<unsigned char>(in[i]) << 16) | (static_cast<unsigned char>(in[i + 1]) << 8);
    out += table[(v >> 18) & 63];
    out += table[(v >> 12) & 63];
    out += table[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

// Counts the broken-down time as if it were UTC, so the local and UTC readings of one instant
// differ by exactly the zone offset.
int64_t secondsOf(const std::tm& t) {
  const DateTime d{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, 0};
  return d.epochMs() / 1000;
}

bool localAndUtc(std::time_t t, std::tm& local, std::tm& utc) {
#ifdef _WIN32
  return localtime_s(&local, &t) == 0 && gmtime_s(&utc, &t) == 0;
#else
  return localtime_r(&t, &local) != nullptr && gmtime_r(&t, &utc) != nullptr;
#endif
}

}  // namespace

bool splitHostPort(const std::string& text, int defaultPort, std::string& host, int& port) {
  std::string h;
  std::string p;
  // A leading '[' marks an IPv6 literal: inside, only hex digits, ':' and '.' may appear, and
  // after ']' only nothing or ":port". Example: "[::1]:2121" gives "::1" and 2121.
  if (!text.empty() && text.front() == '[') {
    const size_t close = text.find(']');
    if (close == std::string::npos) return false;
    h = text.substr(1, close - 1);
    const std::string rest = text.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return false;
      p = rest.substr(1);
      if (p.empty()) return false;
    }
    if (h.empty()) return false;
    for (char c : h)
      if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
  } else {
    // The first ':' ends the host, so any further colon lands in the port text and fails
    // parsePort.
    const size_t colon = text.find(':');
    h = text.substr(0, colon);
    if (colon != std::string::npos) {
      p = text.substr(colon + 1);
      if (p.empty()) return false;
    }
    if (h.empty()) return false;
    for (char c : h)
      if (!isHostChar(c)) return false;
  }
  int value = defaultPort;
  if (!p.empty() && !parsePort(p, value)) return false;
  // Written only after every check passes, so on false the caller's host and port stay as they
  // were.
  host = h;
  port = value;
  return true;
}

std::string urlHost(const std::string& host) {
  // A colon means an IPv6 address, which URLs need in brackets: "::1" becomes "[::1]".
  return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

std::string scrubSecret(std::string text, const std::string& secret) {
  if (secret.empty()) return text;
  size_t pos = 0;
  while ((pos = text.find(secret, pos)) != std::string::npos) {
    text.replace(pos, secret.size(), "*****");
    // Searching resumes after the mask, so a secret made of asterisks cannot match its own
    // replacement again.
    pos += 5;
  }
  return text;
}

std::vector<std::string> splitAddresses(const std::string& text) {
  std::vector<std::string> out;
  std::string current;
  auto flush = [&] {
    if (!current.empty()) out.push_back(current);
    current.clear();
  };
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    // Example: "<a@x>, b@y;;" gives "a@x" and "b@y"; the empty pieces between separators are
    // dropped.
    if (c == ';' || c == ',' || std::isspace(u)) {
      flush();
    } else if (c != '<' && c != '>' && u >= 0x20 && u != 0x7f) {
      current += c;
    }
  }
  flush();
  return out;
}

std::string encodeHeaderText(const std::string& text) {
  std::string clean;
  bool plain = true;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) continue;  // a line break here would start a header of its own
    if (u >= 0x80) plain = false;
    clean += c;
  }
  // "=?" in a plain text would read as the start of an encoded word.
  if (plain && clean.find("=?") == std::string::npos) return clean;

  // Encoded words of at most 75 characters: 45 bytes of UTF-8 give 60 of base64 plus
  // 12 of framing. A word never splits a UTF-8 sequence.
  std::string out;
  size_t i = 0;
  while (i < clean.size()) {
    // Example: 50 ASCII bytes give words of 45 and 5 bytes. If the byte at the cut is a UTF-8
    // continuation byte, the cut moves back.
    size_t end = std::min(clean.size(), i + 45);
    // end > i + 1 keeps at least one byte per word, so the loop always advances.
    while (end < clean.size() && end > i + 1 && (static_cast<unsigned char>(clean[end]) & 0xC0) == 0x80)
      --end;
    if (!out.empty()) out += "\r\n ";
    out += "=?UTF-8?B?" + base64(clean.substr(i, end - i)) + "?=";
    i = end;
  }
  return out;
}

// A bare CR, a bare LF and a CRLF each become one CRLF, and the result always ends in CRLF, so
// empty text gives "\r\n".
std::string toCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16 + 2);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      out += "\r\n";
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
  if (out.size() < 2 || out.compare(out.size() - 2, 2, "\r\n") != 0) out += "\r\n";
  return out;
}

std::string quotedPrintable(const std::string& crlfText) {
  std::string out;
  size_t lineStart = 0;
  while (lineStart < crlfText.size()) {
    size_t lineEnd = crlfText.find("\r\n", lineStart);
    if (lineEnd == std::string::npos) lineEnd = crlfText.size();
    std::string line;
    size_t width = 0;
    for (size_t i = lineStart; i < lineEnd; ++i) {
      const auto c = static_cast<unsigned char>(crlfText[i]);
      const bool last = i + 1 == lineEnd;
      std::string piece;
      // A space or tab stays literal except as a line's last character, where it is encoded as =20
      // or =09.
      if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !last)) {
        piece = std::string(1, static_cast<char>(c));
      } else {
        piece = {'=', kHex[c >> 4], kHex[c & 15]};
      }
      // Soft breaks ("=" and CRLF) keep each output line at 76 characters or fewer: 75 of content
      // plus the '='.
      if (width + piece.size() > 75) {
        line += "=\r\n";
        width = 0;
      }
      line += piece;
      width += piece.size();
    }
    out += line + "\r\n";
    lineStart = lineEnd + 2;
  }
  return out;
}

std::string mailDate(std::time_t t) {
  static const std::array<const char*, 7> days{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const std::array<const char*, 12> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm local{};
  std::tm utc{};
  // If either conversion fails, the Date header is left empty.
  if (!localAndUtc(t, local, utc)) return {};
  // Example: local 14:00 and UTC 12:00 on the same day give +120 minutes, written as "+0200".
  const int64_t offsetMinutes = (secondsOf(local) - secondsOf(utc)) / 60;
  const int64_t absMinutes = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d %c%02d%02d",
                days.at(static_cast<size_t>(local.tm_wday)), local.tm_mday,
                months.at(static_cast<size_t>(local.tm_mon)), local.tm_year + 1900, local.tm_hour,
                local.tm_min, local.tm_sec, offsetMinutes < 0 ? '-' : '+', static_cast<int>(absMinutes / 60),
                static_cast<int>(absMinutes % 60));
  return buf;
}

std::string composeMail(const MailFields& mail, std::time_t date, const std::string& messageId) {
  auto joinList = [](const std::vector<std::string>& list) {
    std::string s;
    for (const auto& a : list) s += (s.empty() ? "" : ", ") + a;
    return s;
  };
  const std::string body = toCrLf(mail.body);
  bool longLine = false;
  // After toCrLf the body ends in CRLF, so find always succeeds here. One line over the mail limit
  // of 998 characters switches the whole body to quoted-printable.
  for (size_t start = 0; start < body.size();) {
    const size_t end = body.find("\r\n", start);
    if (end - start > 998) longLine = true;
    start = end + 2;
  }

  std::string m;
  m += "Date: " + mailDate(date) + "\r\n";
  m += "Message-ID: " + messageId + "\r\n";
  m += "From: " + encodeHeaderText(mail.from) + "\r\n";
  m += "To: " + joinList(mail.to) + "\r\n";
  if (!mail.cc.empty()) m += "Cc: " + joinList(mail.cc) + "\r\n";
  m += "Subject: " + encodeHeaderText(mail.subject) + "\r\n";
  m += "MIME-Version: 1.0\r\n";
  m += "Content-Type: text/plain; charset=UTF-8\r\n";
  m += std::string("Content-Transfer-Encoding: ") + (longLine ? "quoted-printable" : "8bit") + "\r\n";
  m += "\r\n";
  m += longLine ? quotedPrintable(body) : body;
  return m;
}

std::string newMessageId(const std::string& from) {
  std::string domain;
  const size_t at = from.rfind('@');
  if (at != std::string::npos) {
    // Only host characters after the last '@' are kept; if none remain, a fixed domain is used
    // instead.
    for (char c : from.substr(at + 1))
      if (isHostChar(c)) domain += c;
  }
  if (domain.empty()) domain = "veruzudive.invalid";
  std::random_device rd;
  std::mt19937_64 gen((static_cast<uint64_t>(rd()) << 32) ^ rd());
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  char buf[80];
  // The id's left part is the time in milliseconds in hex, a dot, and 64 random bits from a
  // generator seeded by random_device.
  std::snprintf(
      buf, sizeof buf, "%llx.%016llx",
      static_cast<unsigned long long>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()),
      static_cast<unsigned long long>(gen()));
  return "<" + std::string(buf) + "@" + domain + ">";
}

}  // namespace vz::delivery
