#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace vz {

class Host;

// Single-byte text files: Windows-1252 on disk, UTF-8 in memory. Every function
// reports failure through `ec` (with the system's own message) and never throws.

// Reads the whole file and converts it to UTF-8.
bool readTextFile(const std::string& path, std::string& utf8, std::error_code& ec);

// Everything left in the stream, appended to `bytes` in blocks; stops at the end or at a
// read failure, keeping what was read.
void appendStream(std::istream& in, std::string& bytes);

// Reads the whole file as it is, without any code page conversion.
bool readBytesFile(const std::string& path, std::string& bytes, std::error_code& ec);

// Where the line that begins at `start` ends: its first CR or LF, or the end of the text.
size_t lineEnd(std::string_view text, size_t start);

// Splits text into lines at CR LF, lone LF or lone CR; a last line without an end counts.
std::vector<std::string> splitLines(const std::string& text);

// Reads a configuration file: Windows-1252 as the program writes it, or, when it begins
// with a byte-order mark, UTF-16 (either byte order) or UTF-8, as an editor may have saved
// it. Converted to UTF-8; UTF-16 that is not well formed gives U+FFFD.
bool readConfigTextFile(const std::string& path, std::string& utf8, std::error_code& ec);

// Appends text (already holding its line ends) to a file, creating it when missing.
bool appendTextFile(const std::string& path, const std::string& utf8, std::error_code& ec);

// Replaces a file safely: writes a temporary file in the same folder, forces it onto the
// disk, renames it over the target and forces the folder entry onto the disk too, so a
// crash, a power cut or a full disk leaves the old file or the new one whole.
// With `ownerOnly` the file is readable by its owner and group only, never by others (it
// holds passwords; the group is the one that shares the program folder). Given a
// host, the window keeps handling its events while the disk takes the forced writes.
bool writeTextFileAtomic(const std::string& path, const std::string& utf8, std::error_code& ec,
                         bool ownerOnly = false, Host* host = nullptr);

// Byte-exact variants, for received logger files that are stored as they came.
bool writeBytesAtomic(const std::string& path, const std::string& bytes, std::error_code& ec,
                      bool ownerOnly = false, Host* host = nullptr);

// The two halves of writeBytesAtomic, for a writer that streams its bytes or has work to
// do before the new file takes the name: writeTempFile fills `temp` through `write`
// (false from it, or a failed stream, fails) and forces it onto the disk, removing it on
// failure; replaceWithTemp renames it over `path` and forces the folder entry to disk.
bool writeTempFile(const std::string& temp, const std::function<bool(std::ostream&)>& write,
                   std::error_code& ec, bool ownerOnly = false, Host* host = nullptr);
bool replaceWithTemp(const std::string& temp, const std::string& path, std::error_code& ec,
                     Host* host = nullptr);

// Copies what is left in `in` to `out` in blocks; false on a read failure.
bool copyBlocks(std::istream& in, std::ostream& out);

// The temporary file a safe write of `path` goes through.
std::string tempPathFor(const std::string& path);

// Copies a file over another (replacing it) with the same safe-write rule, in blocks.
bool copyFileAtomic(const std::string& from, const std::string& to, std::error_code& ec,
                    bool ownerOnly = false);

}  // namespace vz
