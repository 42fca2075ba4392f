/*
 * Checks the subject and body of the stale alert mail and the recovery mail built by
 * staleAlertText and recoveryText. Two tests compare full English texts. One checks, for five
 * language codes and an empty one, how each subject begins and which values appear. The last
 * checks the blanks around an empty code.
 */
#include "history/AlertTexts.h"

#include <gtest/gtest.h>

#include "platform/DateTime.h"

namespace vz {
namespace {

// Day numbers for the dates the texts must show as DD-MM-YYYY.
const int64_t kDec8 = DateTime{2026, 12, 8}.dayNumber();
const int64_t kDec13 = DateTime{2026, 12, 13}.dayNumber();
const int64_t kDec12 = DateTime{2026, 12, 12}.dayNumber();

TEST(AlertTexts, AlertNamesTheLocationTheLastDataDayAndTheDays) {
  // Arguments are language, code, name, last data day, days without data (5) and the stale setting
  // (2), which the body quotes.
  const AlertMailText t = staleAlertText("UK", "0042", "North Gate", kDec8, 5, 2);
  EXPECT_EQ(t.subject, "Alert: no new data from 0042 North Gate for 5 days (last data 08-12-2026)");
  EXPECT_EQ(t.body,
            "Location 0042 North Gate has delivered no new data for 5 days.\n"
            "Last day with data: 08-12-2026.\n"
            "An alert follows after 2 days without new data (system settings).\n\n"
            "This message is sent once; a second one follows as soon as data arrives again.\n");
}

TEST(AlertTexts, RecoveryNamesTheDayDataCameAgain) {
  // The day data came again (13th) goes into the subject; the newest data day (12th) and the one
  // before it (8th) go into the body.
  const AlertMailText t = recoveryText("UK", "0042", "North Gate", kDec13, kDec12, kDec8);
  EXPECT_EQ(t.subject, "Recovered: 0042 North Gate delivers data again since 13-12-2026");
  EXPECT_EQ(t.body,
            "Location 0042 North Gate delivers data again since 13-12-2026.\n"
            "Newest day with data: 12-12-2026; the last one before was 08-12-2026.\n");
}

TEST(AlertTexts, FiveLanguagesEachWithEveryValue) {
  struct Case {
    const char* lang;
    const char* alertStart;
    const char* recoveryStart;
  };
  // The empty language code is expected to give the same start as UK.
  const Case cases[] = {
      {"NL", "Alarm: 5 dagen", "Hersteld: "},       {"UK", "Alert: ", "Recovered: "},
      {"DL", "Warnung: seit 5 Tagen", "Behoben: "}, {"FR", "Alerte : ", "R\xC3\xA9tabli : "},
      {"IT", "Avviso: ", "Ripristinato: "},         {"", "Alert: ", "Recovered: "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    // The name holds a literal {x}, so a placeholder left in a value must reach the text unchanged
    // and not be replaced again.
    const AlertMailText a = staleAlertText(c.lang, "0042", "Z\xC3\xBCrich {x}", kDec8, 5, 2);
    EXPECT_EQ(a.subject.rfind(c.alertStart, 0), 0u) << a.subject;
    for (const std::string& part : {a.subject, a.body}) {
      EXPECT_NE(part.find("0042 Z\xC3\xBCrich {x}"), std::string::npos) << part;
      EXPECT_NE(part.find("08-12-2026"), std::string::npos) << part;
      EXPECT_NE(part.find('5'), std::string::npos) << part;
      // No {days} placeholder may survive in either part.
      EXPECT_EQ(part.find("{days}"), std::string::npos) << part;
    }
    const AlertMailText r = recoveryText(c.lang, "0042", "Z\xC3\xBCrich {x}", kDec13, kDec12, kDec8);
    EXPECT_EQ(r.subject.rfind(c.recoveryStart, 0), 0u) << r.subject;
    for (const std::string& part : {r.subject, r.body}) {
      EXPECT_NE(part.find("0042 Z\xC3\xBCrich {x}"), std::string::npos) << part;
      EXPECT_NE(part.find("13-12-2026"), std::string::npos) << part;
    }
    // Past the name's own {x}, no other brace may remain in the body, so every placeholder was
    // filled.
    EXPECT_EQ(r.body.find('{', r.body.find("{x}") + 1), std::string::npos) << r.body;
  }
}

TEST(AlertTexts, AnEmptyCodeLeavesNoDoubleBlank) {
  // An empty code and a trailing blank in the name must still give single blanks in the subject.
  EXPECT_EQ(staleAlertText("UK", "", "North ", kDec8, 3, 2).subject,
            "Alert: no new data from North for 3 days (last data 08-12-2026)");
}

}  // namespace
}  // namespace vz
