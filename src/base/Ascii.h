#pragma once

#include <string>

namespace vz {

// Case changes that touch only a..z / A..Z, whatever the locale.
std::string upperAscii(std::string text);
std::string lowerAscii(std::string text);

// Case changes by the C library's current locale, byte by byte. The window sets the user's
// locale, so bytes above 127 may change there too.
std::string upperLocale(std::string text);
std::string lowerLocale(std::string text);
char lowerLocale(char c);

// Trims and tests only the blank (0x20), never tabs or line ends.
std::string trimBlanks(const std::string& text);
bool isBlank(const std::string& text);  // true for "" too

}  // namespace vz
