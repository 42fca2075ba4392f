#pragma once

#include <initializer_list>
#include <string>

namespace vz {

// The five interface languages. Any code other than NL, DL, FR and IT reads as UK.
enum class Lang { NL, UK, DL, FR, IT };

Lang langOf(const std::string& code);
inline bool isDutch(const std::string& code) {
  return code == "NL";
}

// One text in the five languages, in the column order of the window tables.
// A table that leaves a language empty does not build.
struct Text5 {
  const char* nl;
  const char* uk;
  const char* dl;
  const char* fr;
  const char* it;

  static constexpr bool allFilled(std::initializer_list<const char*> texts) {
    for (const char* t : texts)
      if (t == nullptr || *t == '\0') return false;
    return true;
  }
  consteval Text5(const char* nlText, const char* ukText, const char* dlText, const char* frText,
                  const char* itText)
      : nl(nlText), uk(ukText), dl(dlText), fr(frText), it(itText) {
    if (!allFilled({nl, uk, dl, fr, it})) throw "every text needs all five languages";
  }

  std::string in(const std::string& code) const;
};

// A message that exists only in Dutch (for NL) and English (for every other code).
inline std::string nlOrEn(const std::string& code, const std::string& nl, const std::string& en) {
  return isDutch(code) ? nl : en;
}

}  // namespace vz
