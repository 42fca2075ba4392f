/*
 * Builds the altered contents a misbehaving logger sends: count files with shifted record counts,
 * packets read past a file's end, resized packets, listings cut or padded to a given length, flood
 * bytes and an event file name. Each function depends only on its arguments, with the flood
 * drawing on the generator passed in, so a run with the same seed repeats.
 */
#include "SimHostile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace vz {
namespace {

// Shifts every numeric field but the first of one comma-separated record. A field counts as a
// number only when it has 1 to 9 digits, so stoll cannot overflow, and signs or decimals stay
// untouched. Example: "7,12,ab,3" with by 2 gives "7,14,ab,5".
std::string shiftedRecord(const std::string& line, int by) {
  std::string out;
  size_t start = 0;
  bool first = true;
  // The <= lets the loop take the empty field after a trailing comma; start passes the size only
  // once the last field has been taken.
  while (start <= line.size()) {
    size_t end = line.find(',', start);
    if (end == std::string::npos) end = line.size();
    const std::string field = line.substr(start, end - start);
    const bool number =
        !field.empty() && field.size() < 10 && field.find_first_not_of("0123456789") == std::string::npos;
    if (!first) out += ',';
    out += !first && number ? std::to_string(std::stoll(field) + by) : field;
    first = false;
    start = end + 1;
  }
  return out;
}

}  // namespace

std::string shiftedCounts(const std::string& content, int by) {
  std::string out;
  size_t start = 0;
  bool firstLine = true;
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    // end is moved past the newline so the line keeps it; the last line may have none.
    end = end == std::string::npos ? content.size() : end + 1;
    std::string line = content.substr(start, end - start);
    std::string ending;
    // The CR and LF bytes are split off and added back unchanged, so CRLF and LF files keep their
    // endings.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
      ending.insert(ending.begin(), line.back());
      line.pop_back();
    }
    const bool record = !firstLine && !line.empty() && std::isdigit(static_cast<unsigned char>(line[0])) &&
                        line.find(',') != std::string::npos;
    out += (record ? shiftedRecord(line, by) : line) + ending;
    firstLine = false;
    start = end;
  }
  return out;
}

std::string endlessPacket(const std::string& content, int64_t n, int size) {
  std::string out(static_cast<size_t>(size), '0');
  if (content.empty()) return out;
  // Packet n starts at byte (n-1)*size of the repeated content. Example: content "ABCDE", n 2,
  // size 3 gives from 3 and the bytes "DEA". Empty content gives a packet of '0' characters.
  const auto from = static_cast<uint64_t>(n - 1) * static_cast<uint64_t>(size);
  for (size_t i = 0; i < out.size(); ++i) out[i] = content[(from + i) % content.size()];
  return out;
}

std::string resizedPacket(std::string data, int64_t delta) {
  if (delta >= 0) return data.append(static_cast<size_t>(delta), '#');
  // A cut larger than the data leaves an empty string instead of wrapping the unsigned size.
  data.resize(data.size() - std::min(data.size(), static_cast<size_t>(-delta)));
  return data;
}

std::string listingOfLength(const std::string& listing, int64_t entries, const std::string& pattern) {
  std::string out;
  int64_t lines = 0;
  size_t start = 0;
  // Whole CRLF-ended lines are copied until the count is reached; a last line without CRLF is
  // copied as it is.
  while (lines < entries && start < listing.size()) {
    size_t end = listing.find("\r\n", start);
    end = end == std::string::npos ? listing.size() : end + 2;
    out += listing.substr(start, end - start);
    start = end;
    ++lines;
  }
  std::string ext = "PTM";
  const size_t dot = pattern.rfind('.');
  // The extension is used only when it follows the last dot, is not empty and holds no wildcard:
  // "*.DAT" gives DAT, while "*.*" keeps PTM.
  if (dot != std::string::npos && dot + 1 < pattern.size() &&
      pattern.find_first_of("*?", dot) == std::string::npos) {
    ext = pattern.substr(dot + 1);
  }
  char name[32];
  // Padding names count from 1 whatever the real lines are; the third padding line is
  // L0000003.PTM.
  for (int64_t n = 1; lines < entries; ++n, ++lines) {
    std::snprintf(name, sizeof name, "L%07lld.", static_cast<long long>(n));
    out += name + ext + "\r\n";
  }
  return out;
}

std::string floodPiece(const std::string& kind, std::mt19937_64& random, size_t size) {
  if (kind == "0x01") return std::string(size, '\x01');
  std::string out(size, '\0');
  // Each 64-bit draw fills eight bytes, low byte first; the last chunk takes only as many bytes as
  // remain.
  for (size_t i = 0; i < size; i += 8) {
    uint64_t r = random();
    for (size_t k = i; k < size && k < i + 8; ++k, r >>= 8) out[k] = static_cast<char>(r & 0xFF);
  }
  return out;
}

std::string eventFileName(const std::string& code) {
  return "ZAZEZADA." + code;
}

}  // namespace vz
