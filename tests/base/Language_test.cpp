/*
 * Checks that Text5 refuses a table with any language empty or missing, and that it picks a
 * language's text by code.
 */
#include "base/Language.h"

#include <gtest/gtest.h>

namespace vz {
namespace {

TEST(Text5, ATableWithALanguageMissingIsRefused) {
  struct Case {
    const char* what;
    const char* texts[5];
    bool filled;
  };
  const Case cases[] = {
      {"all five", {"Sluiten", "Close", "Schließen", "Fin", "Fine"}, true},
      {"Italian empty", {"Sluiten", "Close", "Schließen", "Fin", ""}, false},
      {"French missing", {"Sluiten", "Close", "Schließen", nullptr, "Fine"}, false},
      {"Dutch empty", {"", "Close", "Schließen", "Fin", "Fine"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Text5::allFilled({c.texts[0], c.texts[1], c.texts[2], c.texts[3], c.texts[4]}), c.filled);
  }
  constexpr Text5 close{"Sluiten", "Close", "Schließen", "Fin", "Fine"};
  // FR picks the fourth entry.
  EXPECT_EQ(close.in("FR"), "Fin");
  // An unknown code falls back to the second entry, the English one.
  EXPECT_EQ(close.in("XX"), "Close");
}

}  // namespace
}  // namespace vz
