/*
 * Maps a language code to Lang and picks one of a Text5's five texts. Codes are compared exactly,
 * so "nl" or an empty code reads as UK.
 */
#include "base/Language.h"

namespace vz {

Lang langOf(const std::string& code) {
  if (code == "NL") return Lang::NL;
  if (code == "DL") return Lang::DL;
  if (code == "FR") return Lang::FR;
  if (code == "IT") return Lang::IT;
  return Lang::UK;
}

std::string Text5::in(const std::string& code) const {
  switch (langOf(code)) {
    case Lang::NL:
      return nl;
    case Lang::DL:
      return dl;
    case Lang::FR:
      return fr;
    case Lang::IT:
      return it;
    // UK leaves the switch, so the English text after it also covers every code that langOf turned
    // into UK.
    case Lang::UK:
      break;
  }
  return uk;
}

}  // namespace vz
