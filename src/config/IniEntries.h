#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Ascii.h"  // the readers compare keys with upperAscii

namespace vz {

// One entry of a configuration file and the line it starts on (1-based).
struct IniEntry {
  std::string text;
  int line = 0;
};

// Cuts the text of a configuration file into entries. An entry ends at a line end or at a
// comma, so "a," gives "a" and an empty entry, and an empty line is an empty entry. An entry
// that begins with a double quote runs to the next double quote, without the quotes; text
// after the closing quote up to the entry's end is dropped. A quote left open ends at the
// line end, so one stray quote cannot swallow the rest of the file.
std::vector<IniEntry> readIniEntries(const std::string& text);

// A key line cut into its parts: key and value trimmed of spaces, the value cut at the first
// "{". Returns false (with `failure` saying why) for an entry without "=" or with "{" before
// the "=". The key keeps its case.
bool splitKeyLine(const std::string& entry, std::string& key, std::string& value, std::string& failure);

// A number text as the configuration files hold it: optional sign, digits with an optional
// fraction and exponent, no spaces inside. False when the text is not such a number.
bool parseNumber(const std::string& text, double& number);

// Rounds to the nearest whole number, a half to the even neighbour. The files' numbers are
// 16-bit, as the original program read them: false when the number is outside that range.
bool roundToFileNumber(double number, int& result);

// Line breaks would split a value over two lines of the written file; they become spaces.
std::string singleLine(std::string value);

// Rewrites a configuration file in `folder`: first keeps it as `bakName`, then replaces it
// safely; a file not there yet is simply written. Both files hold passwords
// and are kept readable by their owner only. Empty on success, else "<name>: <reason>".
std::string rewriteConfigFile(const std::string& folder, const std::string& iniName,
                              const std::string& bakName, const std::string& text);

}  // namespace vz
