// The status report's text and JSON forms.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "history/StatusReport.h"
#include "platform/DateTime.h"

namespace vz::test {
namespace {

// Builds a day number from a DateTime that has only year, month and day set, the same kind of
// value that lastDataDay and each misdated entry's day hold.
int64_t day(int y, int m, int d) {
  DateTime t;
  t.year = y;
  t.month = m;
  t.day = d;
  return t.dayNumber();
}

TEST(StatusReport, FilesDatedOutsideTheirCollectionAreNamedUnderTheTable) {
  LocationHealth r;
  r.code = "N1";
  r.name = "North";
  r.lastDataDay = day(2026, 12, 13);
  r.daysWithoutData = 1;
  // A time in milliseconds one hour into 2026-12-14: the day number times 86,400,000 plus
  // 3,600,000, which the text shows as "collected 2026-12-14".
  const int64_t collected = day(2026, 12, 14) * 24 * 3600 * 1000LL + 3600 * 1000;
  r.misdated = {{"DF991231.N1", day(2099, 12, 31), collected}, {"DF800101.N1", day(2080, 1, 1), collected}};
  // The count is 3 but only two entries are listed, so the text ends its list with "..." and the
  // JSON keeps misdatedCount 3 beside two misdatedFiles.
  r.misdatedCount = 3;
  // A location with no misdated files gets no line of its own, yet it still counts among the "2
  // locations".
  LocationHealth clean;
  clean.code = "S2";

  const std::string text = statusText({r, clean}, 7);
  EXPECT_NE(
      text.find("\nN1: 3 files dated outside their collection, not taken as data days: DF991231.N1 (dated "
                "2099-12-31, collected 2026-12-14), DF800101.N1 (dated 2080-01-01, collected 2026-12-14), "
                "...\n2 locations, 0 stale"),
      std::string::npos)
      << text;
  EXPECT_EQ(text.find("S2:"), std::string::npos) << text;

  const nlohmann::json doc = nlohmann::json::parse(statusJson({r, clean}, 7, collected));
  const auto& files = doc.at("locations").at(0).at("misdatedFiles");
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files.at(0).at("file"), "DF991231.N1");
  EXPECT_EQ(files.at(0).at("day"), "2099-12-31");
  EXPECT_EQ(doc.at("locations").at(0).at("misdatedCount"), 3);
  EXPECT_TRUE(doc.at("locations").at(1).at("misdatedFiles").empty());
}

}  // namespace
}  // namespace vz::test
