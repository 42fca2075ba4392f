/*
 * Case changes and blank trimming on std::string. Each function takes its argument by value and
 * returns the changed copy.
 */
#include "base/Ascii.h"

#include <cctype>

namespace vz {

std::string upperAscii(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

std::string lowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::string upperLocale(std::string text) {
  // The cast to unsigned char matters: a byte above 127 held in a signed char would reach toupper
  // as a negative value, which is undefined.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string lowerLocale(std::string text) {
  for (char& c : text) c = lowerLocale(c);
  return text;
}

char lowerLocale(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

std::string trimBlanks(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  // An empty text, or one made only of blanks, trims to "".
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(' ');
  // For "  ab ", first is 2 and last is 3, so substr(2, 2) gives "ab".
  return text.substr(first, last - first + 1);
}

bool isBlank(const std::string& text) {
  return text.find_first_not_of(' ') == std::string::npos;
}

}  // namespace vz
