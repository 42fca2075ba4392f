/*
 * Reads and writes the program's files. Reading takes raw bytes and decodes Windows-1252, or, for
 * configuration files, UTF-16 or UTF-8 chosen by the byte-order mark, into UTF-8; splitLines cuts
 * the text into lines. The safe writers first run writeTempFile, which writes a sibling file
 * ending ".~tmp", flushes it and syncs it. They then run replaceWithTemp, which renames that file
 * over the target and syncs the folder. The temporary file is removed whenever either step fails.
 * Errors come back in ec, taken from errno when it is set and otherwise from a fixed fallback
 * code.
 */
#include "base/TextFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "base/Cp1252.h"
#include "platform/FileSync.h"

namespace fs = std::filesystem;

namespace vz {
namespace {

// Stream failures need not set errno. Each caller therefore zeroes errno first and names a
// fallback, so ec is never left empty on failure.
std::error_code lastErrno(std::errc fallback) {
  return errno != 0 ? std::error_code(errno, std::generic_category()) : std::make_error_code(fallback);
}

std::string folderOf(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  // A bare name such as "a.txt" has no parent part, so "." makes the folder sync target the
  // current folder.
  return parent.empty() ? std::string(".") : parent.string();
}

// Unlike the Windows-1252 encoder, this one also writes four-byte forms, which code points built
// from surrogate pairs need.
void appendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// UTF-16 after its byte-order mark, to UTF-8.
std::string utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  constexpr uint32_t kReplacement = 0xFFFD;
  std::string out;
  out.reserve(bytes.size() / 2);
  // Joins two bytes into one 16-bit unit. The bytes 0x41 0x00 give 0x0041 when little-endian.
  auto unit = [&](size_t i) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<uint32_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
  };
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const uint32_t u = unit(i);
    // A high surrogate followed by a low one forms a single code point. D83D DE00 gives 0x10000 +
    // (0x3D << 10) + 0x200 = 0x1F600.
    if (u >= 0xD800 && u < 0xDC00 && i + 3 < bytes.size()) {
      const uint32_t low = unit(i + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    // A lone surrogate, or a high one at the end of the text, becomes U+FFFD.
    appendUtf8(out, u >= 0xD800 && u < 0xE000 ? kReplacement : u);
  }
  // An odd trailing byte cannot form a unit, so it adds one U+FFFD.
  if (bytes.size() % 2 != 0) appendUtf8(out, kReplacement);
  return out;
}

}  // namespace

// In blocks rather than a character at a time: stored files are read back for the backup
// copy and the analysis.
void appendStream(std::istream& in, std::string& bytes) {
  char block[16384];
  // The last, partial block fails the read but still leaves gcount above zero, so it is appended.
  // The loop stops once a read returns no bytes.
  while (in.read(block, sizeof block) || in.gcount() > 0)
    bytes.append(block, static_cast<size_t>(in.gcount()));
}

bool readBytesFile(const std::string& path, std::string& bytes, std::error_code& ec) {
  ec.clear();
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ec = lastErrno(std::errc::no_such_file_or_directory);
    return false;
  }
  // The caller's buffer is cleared only after the file has opened, so a failed open leaves it as
  // it was.
  bytes.clear();
  appendStream(in, bytes);
  // Reaching the end of the file sets failbit, so only badbit counts as a read error.
  if (in.bad()) {
    ec = lastErrno(std::errc::io_error);
    return false;
  }
  return true;
}

bool readTextFile(const std::string& path, std::string& utf8, std::error_code& ec) {
  std::string bytes;
  if (!readBytesFile(path, bytes, ec)) return false;
  utf8 = cp1252ToUtf8(bytes);
  return true;
}

bool readConfigTextFile(const std::string& path, std::string& utf8, std::error_code& ec) {
  std::string bytes;
  if (!readBytesFile(path, bytes, ec)) return false;
  const std::string_view b(bytes);
  // A text with no byte-order mark is read as Windows-1252. A UTF-8 mark is stripped and the rest
  // is taken as it stands.
  if (b.starts_with("\xFF\xFE"))
    utf8 = utf16ToUtf8(b.substr(2), false);
  else if (b.starts_with("\xFE\xFF"))
    utf8 = utf16ToUtf8(b.substr(2), true);
  else if (b.starts_with("\xEF\xBB\xBF"))
    utf8 = std::string(b.substr(3));
  else
    utf8 = cp1252ToUtf8(bytes);
  return true;
}

// A byte loop: the string's find_first_of would look each byte up in the set with a call
// of its own, which makes long files slow to split.
size_t lineEnd(std::string_view text, size_t start) {
  const auto end = std::find_if(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(),
                                [](char c) { return c == '\r' || c == '\n'; });
  // Gives text.size() when no CR or LF follows start.
  return static_cast<size_t>(end - text.begin());
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = lineEnd(text, start);
    if (end == text.size()) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    // CR LF counts as one line end, and a lone CR or LF counts as one too. "a\r\n\r\nb" gives "a",
    // "", "b". A final line end adds no empty line ("a\n" gives just "a"), and empty text gives no
    // lines.
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

bool appendTextFile(const std::string& path, const std::string& utf8, std::error_code& ec) {
  ec.clear();
  errno = 0;
  // Binary mode writes CR LF exactly as the text holds it.
  std::ofstream out(path, std::ios::binary | std::ios::app);
  if (!out) {
    ec = lastErrno(std::errc::permission_denied);
    return false;
  }
  const std::string bytes = utf8ToCp1252(utf8);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // The flush pushes out the buffered bytes, so a failed write shows in the stream state checked
  // next.
  out.flush();
  if (!out) {
    ec = lastErrno(std::errc::no_space_on_device);
    return false;
  }
  return true;
}

bool copyBlocks(std::istream& in, std::ostream& out) {
  char block[65536];
  while (in.read(block, sizeof block) || in.gcount() > 0) out.write(block, in.gcount());
  return !in.bad();
}

std::string tempPathFor(const std::string& path) {
  // The temporary file sits in the target's own folder, so the rename stays on one file system.
  // isStorableFileName refuses logger names ending like this.
  return path + ".~tmp";
}

bool writeTempFile(const std::string& temp, const std::function<bool(std::ostream&)>& write,
                   std::error_code& ec, bool ownerOnly, Host* host) {
  ec.clear();
  {
    errno = 0;
    // trunc empties a temporary file left behind by an earlier write that did not finish.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
      ec = lastErrno(std::errc::permission_denied);
      return false;
    }
    // The permissions are set before any byte is written, so the contents never sit under the
    // wider umask mode. A failure to set them is ignored.
    if (ownerOnly) {
      std::error_code ignored;
      fs::permissions(temp, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
                      fs::perm_options::replace, ignored);
    }
    errno = 0;
    // The callback's own result counts as well: a copy that hit a read error returns false even if
    // the output stream is fine.
    const bool written = write(out);
    out.flush();
    if (!written || !out) {
      ec = lastErrno(std::errc::no_space_on_device);
      // The stream is closed before the file is removed.
      out.close();
      std::error_code ignored;
      fs::remove(temp, ignored);
      return false;
    }
  }
  // The bytes reach the disk before the name does, and the name before we report success:
  // a power cut then leaves the old file or the new one, never an empty one.
  if (!syncFile(temp, ec, host)) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    return false;
  }
  return true;
}

bool replaceWithTemp(const std::string& temp, const std::string& path, std::error_code& ec, Host* host) {
  fs::rename(temp, path, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    return false;
  }
  // Syncing the folder makes the rename itself last. Without it, a power cut could bring back the
  // old name.
  return syncFolder(folderOf(path), ec, host);
}

bool writeBytesAtomic(const std::string& path, const std::string& bytes, std::error_code& ec, bool ownerOnly,
                      Host* host) {
  const std::string temp = tempPathFor(path);
  const auto write = [&bytes](std::ostream& out) {
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return true;
  };
  // && means the target is renamed over only after the temporary file was fully written and
  // synced.
  return writeTempFile(temp, write, ec, ownerOnly, host) && replaceWithTemp(temp, path, ec, host);
}

bool writeTextFileAtomic(const std::string& path, const std::string& utf8, std::error_code& ec,
                         bool ownerOnly, Host* host) {
  // Characters outside Windows-1252 become "?" before the bytes are written.
  return writeBytesAtomic(path, utf8ToCp1252(utf8), ec, ownerOnly, host);
}

bool copyFileAtomic(const std::string& from, const std::string& to, std::error_code& ec, bool ownerOnly) {
  ec.clear();
  errno = 0;
  std::ifstream in(from, std::ios::binary);
  // A missing source fails before any temporary file is made.
  if (!in) {
    ec = lastErrno(std::errc::no_such_file_or_directory);
    return false;
  }
  const auto copy = [&in](std::ostream& out) { return copyBlocks(in, out); };
  const std::string temp = tempPathFor(to);
  return writeTempFile(temp, copy, ec, ownerOnly) && replaceWithTemp(temp, to, ec);
}

}  // namespace vz
